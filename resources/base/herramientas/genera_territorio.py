#!/usr/bin/env python3
"""Writes the territorial lookups of the base data (datos/ccaa.tsv, datos/prov.tsv,
datos/loc.tsv) from the statistics institute's list of municipalities.

    python3 genera_territorio.py /path/to/municipios_ine.csv

The municipalities come from municipios_ine.csv (INE codes; see datos/LEEME.md for its origin
and datos/municipios_ine.LICENSE for its licence). The communities and provinces are the
INE's; the file's own community of each municipality is checked against the table below.
To them the system adds its own territorial levels:
  * community "61" and province "61": the national level, with the locality "998";
  * provinces "62" to "80": the autonomous level of the communities "01" to "19", named
    "AUTONOMICO", each of "63" to "80" with the locality "999" "AUTONOMICO".
"""

import csv
import os
import sys

CCAA = [
    ("01", "Andalucía"),
    ("02", "Aragón"),
    ("03", "Asturias, Principado de"),
    ("04", "Balears, Illes"),
    ("05", "Canarias"),
    ("06", "Cantabria"),
    ("07", "Castilla y León"),
    ("08", "Castilla-La Mancha"),
    ("09", "Cataluña"),
    ("10", "Comunitat Valenciana"),
    ("11", "Extremadura"),
    ("12", "Galicia"),
    ("13", "Madrid, Comunidad de"),
    ("14", "Murcia, Región de"),
    ("15", "Navarra, Comunidad Foral de"),
    ("16", "País Vasco"),
    ("17", "Rioja, La"),
    ("18", "Ceuta"),
    ("19", "Melilla"),
    ("61", "ESTATAL"),
]

# province code, name, community
PROV = [
    ("01", "Araba/Álava", "16"),
    ("02", "Albacete", "08"),
    ("03", "Alicante/Alacant", "10"),
    ("04", "Almería", "01"),
    ("05", "Ávila", "07"),
    ("06", "Badajoz", "11"),
    ("07", "Balears, Illes", "04"),
    ("08", "Barcelona", "09"),
    ("09", "Burgos", "07"),
    ("10", "Cáceres", "11"),
    ("11", "Cádiz", "01"),
    ("12", "Castellón/Castelló", "10"),
    ("13", "Ciudad Real", "08"),
    ("14", "Córdoba", "01"),
    ("15", "Coruña, A", "12"),
    ("16", "Cuenca", "08"),
    ("17", "Girona", "09"),
    ("18", "Granada", "01"),
    ("19", "Guadalajara", "08"),
    ("20", "Gipuzkoa", "16"),
    ("21", "Huelva", "01"),
    ("22", "Huesca", "02"),
    ("23", "Jaén", "01"),
    ("24", "León", "07"),
    ("25", "Lleida", "09"),
    ("26", "Rioja, La", "17"),
    ("27", "Lugo", "12"),
    ("28", "Madrid", "13"),
    ("29", "Málaga", "01"),
    ("30", "Murcia", "14"),
    ("31", "Navarra", "15"),
    ("32", "Ourense", "12"),
    ("33", "Asturias", "03"),
    ("34", "Palencia", "07"),
    ("35", "Palmas, Las", "05"),
    ("36", "Pontevedra", "12"),
    ("37", "Salamanca", "07"),
    ("38", "Santa Cruz de Tenerife", "05"),
    ("39", "Cantabria", "06"),
    ("40", "Segovia", "07"),
    ("41", "Sevilla", "01"),
    ("42", "Soria", "07"),
    ("43", "Tarragona", "09"),
    ("44", "Teruel", "02"),
    ("45", "Toledo", "08"),
    ("46", "Valencia/València", "10"),
    ("47", "Valladolid", "07"),
    ("48", "Bizkaia", "16"),
    ("49", "Zamora", "07"),
    ("50", "Zaragoza", "02"),
    ("51", "Ceuta", "18"),
    ("52", "Melilla", "19"),
]

DATOS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datos")


def escribe(nombre, cabecera, filas):
    for fila in filas:
        for valor in fila:
            if "\t" in valor or "\n" in valor or "\r" in valor:
                sys.exit("valor con tabulador o salto de línea en %s: %r" % (nombre, valor))
    with open(os.path.join(DATOS, nombre), "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(cabecera) + "\n")
        for fila in filas:
            f.write("\t".join(fila) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("uso: genera_territorio.py municipios_ine.csv")
    comunidad = {cod: ca for cod, _, ca in PROV}
    municipios = []
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        for fila in csv.DictReader(f):
            prov, loc, ca = fila["CODPROV"], fila["CODLOC"], fila["CODCCAA"]
            if comunidad.get(prov) != ca:
                sys.exit("la provincia %s del municipio %s no es de la comunidad %s" % (prov, loc, ca))
            municipios.append((prov, loc, fila["NOMBRE"].strip()))
    if len(municipios) != 8131:
        sys.exit("se esperaban 8131 municipios y hay %d" % len(municipios))
    claves = {(p, l) for p, l, _ in municipios}
    if len(claves) != len(municipios):
        sys.exit("hay municipios repetidos")

    escribe("ccaa.tsv", ["CODCCAA", "DESCCCAA"], CCAA)

    prov = [(c, n, "", ca) for c, n, ca in PROV]
    prov.append(("61", "ESTATAL", "", "61"))
    for k in range(1, 20):
        prov.append((str(62 + k - 1), "AUTONOMICO", "", "%02d" % k))
    escribe("prov.tsv", ["CODPROV", "DESCPROV", "DESCPROVALT", "CODCA"], prov)

    loc = sorted(municipios)
    loc.append(("61", "998", "ESTATAL"))
    for p in range(63, 81):
        loc.append((str(p), "999", "AUTONOMICO"))
    escribe("loc.tsv", ["CODPROV", "CODLOC", "DESCLOC"], loc)


if __name__ == "__main__":
    main()
