#!/usr/bin/env python3
"""Writes the call files of resources/convocatorias/ (exchange files of operation "CONV")
from the call data kept as tab-separated tables:

    datos/{conv,colect,tipprogr}.tsv            the call installed in a new database ("101")
    convocatorias/<code>/{conv,colect,tipprogr}.tsv   the other calls ("241", "901")

    python3 genera_convocatorias.py

Layout of an exchange file: Windows-1252 text, CR LF line ends, TAB indentation; the
declaration line, the root DATA with VERSION and CODCOMPROB, CODOPER, then one TBL per table
with one FIL per row and one element per column, in the table's column order. Values are
escaped as the program's writer does (& < > " and line breaks). CODCOMPROB is the code the
program writes when no dossier is selected: the CRC-32 of the counter text "0", in lower-case
hexadecimal.
"""

import os
import zlib

BASE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SALIDA = os.path.join(BASE, "..", "convocatorias")
VERSION = "2.0.39"
TABLAS = ["conv", "colect", "tipprogr"]


def lee_tsv(ruta, codconv):
    with open(ruta, encoding="utf-8", newline="") as f:
        lineas = f.read().split("\n")
    cabecera = lineas[0].split("\t")
    filas = []
    for linea in lineas[1:]:
        if not linea:
            continue
        valores = linea.split("\t")
        assert len(valores) == len(cabecera), (ruta, linea)
        fila = dict(zip(cabecera, valores))
        if fila.get("CODCONV", codconv) == codconv:
            filas.append(valores)
    return cabecera, filas


def codifica(texto):
    texto = texto.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return texto.replace('"', "&quot;").replace("\r\n", "&#10;")


def crc32hex(texto):
    return "%x" % (zlib.crc32(texto.encode("cp1252")) & 0xFFFFFFFF)


def escribe(codconv, directorio):
    lineas = ['<?xml version="1.0" encoding="iso-8859-1"?>',
              '<DATA VERSION="%s" CODCOMPROB="%s">' % (VERSION, crc32hex("0")),
              "\t<CODOPER>CONV</CODOPER>"]
    for tabla in TABLAS:
        cabecera, filas = lee_tsv(os.path.join(directorio, tabla + ".tsv"), codconv)
        assert filas, (codconv, tabla)
        lineas.append('\t<TBL NOM="%s">' % tabla.upper())
        for fila in filas:
            lineas.append("\t\t<FIL>")
            for columna, valor in zip(cabecera, fila):
                lineas.append("\t\t\t<%s>%s</%s>" % (columna, codifica(valor), columna))
            lineas.append("\t\t</FIL>")
        lineas.append("\t</TBL>")
    lineas.append("</DATA>")
    os.makedirs(SALIDA, exist_ok=True)
    with open(os.path.join(SALIDA, "conv%s.xml" % codconv), "wb") as f:
        f.write(("\r\n".join(lineas) + "\r\n").encode("cp1252"))


def main():
    escribe("101", os.path.join(BASE, "datos"))
    for codconv in ("241", "901"):
        escribe(codconv, os.path.join(BASE, "convocatorias", codconv))


if __name__ == "__main__":
    main()
