#!/usr/bin/env python3
"""Draws the program's icon (quelmira.svg and quelmira-<size>.png) from one list of shapes:
a blue tile with a white sheet, a red and yellow band and the lines of a form.
Run from this folder: python3 genera_icono.py"""
import struct
import zlib

# Shapes on a 256 x 256 canvas: (kind, x, y, w, h, radius, colour).
FORMAS = [
    ("rect", 8, 8, 240, 240, 40, (0x1F, 0x4E, 0x79)),
    ("rect", 60, 36, 136, 184, 10, (0xFF, 0xFF, 0xFF)),
    ("rect", 60, 36, 136, 26, 0, (0xC6, 0x0B, 0x1E)),
    ("rect", 60, 62, 136, 20, 0, (0xFF, 0xC4, 0x00)),
    ("rect", 80, 104, 96, 10, 5, (0x9A, 0xA8, 0xB5)),
    ("rect", 80, 128, 96, 10, 5, (0x9A, 0xA8, 0xB5)),
    ("rect", 80, 152, 64, 10, 5, (0x9A, 0xA8, 0xB5)),
    ("rect", 120, 176, 56, 24, 6, (0x2E, 0x8B, 0x57)),
]


def dentro(f, px, py):
    _, x, y, w, h, r, _ = f
    if px < x or py < y or px >= x + w or py >= y + h:
        return False
    # Rounded corners: outside the quarter circles of radius r.
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def png(lado, ruta):
    escala = 256.0 / lado
    sub = 4
    filas = []
    for j in range(lado):
        fila = bytearray([0])
        for i in range(lado):
            acum = [0, 0, 0, 0]
            for sj in range(sub):
                for si in range(sub):
                    px = (i + (si + 0.5) / sub) * escala
                    py = (j + (sj + 0.5) / sub) * escala
                    color = None
                    for f in FORMAS:
                        if dentro(f, px, py):
                            color = f[6]
                    if color:
                        acum[0] += color[0]
                        acum[1] += color[1]
                        acum[2] += color[2]
                        acum[3] += 255
            n = sub * sub
            a = acum[3] // n
            if a:
                fila += bytes([acum[0] * 255 // acum[3], acum[1] * 255 // acum[3], acum[2] * 255 // acum[3], a])
            else:
                fila += bytes([0, 0, 0, 0])
        filas.append(bytes(fila))

    def trozo(tipo, datos):
        return struct.pack(">I", len(datos)) + tipo + datos + struct.pack(">I", zlib.crc32(tipo + datos) & 0xFFFFFFFF)

    with open(ruta, "wb") as s:
        s.write(b"\x89PNG\r\n\x1a\n")
        s.write(trozo(b"IHDR", struct.pack(">IIBBBBB", lado, lado, 8, 6, 0, 0, 0)))
        s.write(trozo(b"IDAT", zlib.compress(b"".join(filas), 9)))
        s.write(trozo(b"IEND", b""))


def svg(ruta):
    partes = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for _, x, y, w, h, r, c in FORMAS:
        partes.append('  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="#%02X%02X%02X"/>' % (x, y, w, h, r, *c))
    partes.append("</svg>")
    with open(ruta, "w") as s:
        s.write("\n".join(partes) + "\n")


if __name__ == "__main__":
    svg("quelmira.svg")
    for lado in (32, 48, 64, 128, 256):
        png(lado, "quelmira-%d.png" % lado)
