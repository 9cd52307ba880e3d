#!/usr/bin/env bash
# Every benchmark pair of bench/ measured twice, and one Markdown table of the ratios:
#   - by time: each program run on one core (taskset -c 1), its pairs' repetitions interleaved in
#     random order; the ratio of the CPU medians, as Razones prints it after the report;
#   - by instructions: each side's own function counted by callgrind, the median over its calls
#     of the inclusive instructions of one call.
#
#   bench/razones.sh [-r] [-e F] [-s bench_a,bench_b] [-t] [-i] [-n] [-k] BUILD_DIR
#     -r  quick: 3 repetitions instead of 5, shorter runs, callgrind at 0.1× wherever it would
#         take minutes
#     -e  the scale of the timed runs (QUELMIRA_BENCH_ESCALA; 1 when not given)
#     -s  only these programs (their names, comma-separated)
#     -t  time only;  -i  instructions only;  -n  do not build the programs first;
#     -k  run nothing: the table of the logs and callgrind files already in BUILD_DIR/razones
#         (a time run and an instructions run made apart, for instance at the same time)
# The benchmark programs are built first (cmake --build BUILD_DIR --target ...). bench_oficina
# (it first writes an office-sized database, and has no pairs) is never run, and bench_arranque
# (process start-up) is timed only, on its own terms: two cores, its fixed 20 starts per run.
# The logs and callgrind files are kept in BUILD_DIR/razones/.
set -euo pipefail

rapido=0
escala=1
solo=""
tiempo=1
instr=1
construye=1
while getopts "re:s:tink" o; do
    case "$o" in
    r) rapido=1 ;;
    e) escala="$OPTARG" ;;
    s) solo=",$OPTARG," ;;
    t) instr=0 ;;
    i) tiempo=0 ;;
    n) construye=0 ;;
    k) tiempo=0; instr=0; construye=0 ;;
    *) sed -n '2,20p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { sed -n '2,20p' "$0" >&2; exit 2; }
build="$(cd "$1" && pwd)"
dir="$build/razones"
mkdir -p "$dir"

# bench | ours | baseline | ours' function | baseline's function | callgrind group | callgrind scale
# (empty: the timed scale) | QUELMIRA_ITERACIONES under callgrind (empty: none)
# Sides of one group run in one callgrind process (the same function never serves two of its
# benchmarks). A pattern is the whole demangled name, "*" for any text: it must name the side's
# function alone, not a lambda or a template instance inside it, nor its ".cold" part. Every side
# makes at least three calls under callgrind: three repetitions of at least one iteration
# (QUELMIRA_ITERACIONES fixes the iterations where one call is long).
PAREJAS='
bench_formularios|BM_GuardarEntidadMotor|BM_GuardarEntidadSQLite|(anonymous namespace)::GuardaMotor()|(anonymous namespace)::GuardaCrudo(*)|1||
bench_formularios|BM_GuardarEntidadMotorSinConfirmar|BM_GuardarEntidadSQLiteSinConfirmar|(anonymous namespace)::GuardaMotorDeshecho()|(anonymous namespace)::GuardaCrudoDeshecho(*)|1||
bench_programa|BM_GuardarProgramaMotor|BM_GuardarProgramaSQLite|(anonymous namespace)::GuardaMotor()|(anonymous namespace)::GuardaCrudo(*)|1||
bench_impresion_masiva|BM_Masiva|BM_MasivaCrudo|(anonymous namespace)::Masiva(*)|(anonymous namespace)::MasivaCruda(*)|2|0.1|1
bench_impresion_masiva|BM_MasivaPDF|BM_MasivaQt|(anonymous namespace)::MasivaPDF(*)|(anonymous namespace)::PdfQt(*)|1|0.1|1
bench_anexo1|BM_AnexoI|BM_AnexoICrudo|(anonymous namespace)::AnexoI(*)|(anonymous namespace)::GeneraCrudo(*)|1||1
bench_ministerio|BM_GenFicMinisterio|BM_GenFicMinisterioCrudo|(anonymous namespace)::GeneraMinisterio(*)|(anonymous namespace)::GeneraCrudo(*)|1||1
bench_construye_bd|ConstruyeBD|BaseSQLite|(anonymous namespace)::Construye(*)|(anonymous namespace)::ConstruyeCrudo(*)|1||
bench_datos|BM_InsertarCapaDatosValoresDistintos|BM_InsertarSQLitePreparadaUnaVezValoresDistintos|int (anonymous namespace)::InsertaCapa<2>(*)|int (anonymous namespace)::InsertaCruda<2>(*)|1||30
bench_datos|BM_InsertarCapaDatos|BM_InsertarSQLitePreparadaUnaVez|int (anonymous namespace)::InsertaCapa<1>(*)|int (anonymous namespace)::InsertaCruda<1>(*)|1||30
bench_datos|BM_InsertarCapaDatosLiteralesDistintos|BM_InsertarSQLitePreparadaUnaVezValoresDistintos|int (anonymous namespace)::InsertaCapa<3>(*)|int (anonymous namespace)::InsertaCruda<2>(*)|1||30
bench_datos|BM_LeerCapaDatos|BM_LeerSQLite|void (anonymous namespace)::LeeCapaDatos<false>()|(anonymous namespace)::LeeSQLite(*)|1||30
bench_datos|BM_LeerCapaDatosSoloAvance|BM_LeerSQLite|void (anonymous namespace)::LeeCapaDatos<true>()|(anonymous namespace)::LeeSQLite(*)|1||30
bench_xml|BM_GenFicXML|BM_BucleMismosBytes|(anonymous namespace)::GeneraXML(*)|(anonymous namespace)::EscribeMismosBytes(*)|1|0.1|1
bench_selector|Selector/todas_las_localidades|Crudo/todas_las_localidades|void (anonymous namespace)::CargaSelector<false>(*)|void (anonymous namespace)::CargaCruda<false>(*)|1||
bench_selector|Selector/localidades_de_una_provincia|Crudo/localidades_de_una_provincia|void (anonymous namespace)::CargaSelector<true>(*)|void (anonymous namespace)::CargaCruda<true>(*)|1||
bench_formatos|FormatoImporte|BaseSnprintf|(anonymous namespace)::ConFormatos(*)|(anonymous namespace)::ConSnprintf(*)|1||
bench_grd|BM_CargarGrdControl|BM_CargarGrdSQLiteTabla|(anonymous namespace)::CargaGrd(*)|(anonymous namespace)::CargaTabla(*)|1||
bench_grd|BM_GuardarGrdControl|BM_GuardarGrdSQLite|(anonymous namespace)::GuardaGrd(*)|(anonymous namespace)::GuardaCrudo(*)|1||
bench_consolidacion|BM_Renumerar|BM_RenumerarCrudo|clsDatSolic::RenumProgrProy()|(anonymous namespace)::RenumeraCrudoEnNivel()|1|0.1|
bench_consolidacion|BM_Consolidar|BM_ConsolidarCrudo|Consolidacion::ReconstrProgr(*)|(anonymous namespace)::ConsolidaCrudo(*)|2||
bench_arbol_exp|BM_ArbolExpedientes|BM_ArbolExpedientesBase|(anonymous namespace)::CargaArbol(*)|(anonymous namespace)::CargaCruda(*)|1||
bench_descuadres|BM_Descuadres|BM_DescuadresConsultasCrudas|(anonymous namespace)::Comprueba()|(anonymous namespace)::ConsultasCrudas(*)|1||
bench_arranque|BM_ArranqueHastaPresentacion|BM_DialogoMinimo||||
bench_arranque|BM_ArranqueHastaPresentacion|BM_AperturaCruda||||
bench_arranque|BM_ArranquePintada|BM_DialogoMinimoPintado||||
bench_arranque|BM_ArranquePintada|BM_AperturaCrudaLeida||||
'
filas() { echo "$PAREJAS" | grep -v '^$' | while IFS='|' read -r b rest; do
    if [ -z "$solo" ] || [[ "$solo" == *",$b,"* ]]; then echo "$b|$rest"; fi
done; }
programas() { filas | cut -d'|' -f1 | awk '!v[$0]++'; }

if [ $construye = 1 ]; then
    echo "building: $(programas | tr '\n' ' ')" >&2
    # shellcheck disable=SC2046
    cmake --build "$build" --target $(programas) -- -j2 >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log" >&2; exit 1; }
fi

reps=5
if [ $rapido = 1 ]; then reps=3; fi

# --- By time -------------------------------------------------------------------------------
if [ $tiempo = 1 ]; then
    for b in $(programas); do
        log="$dir/$b.tiempo.log"
        echo "time: $b (scale $escala)" >&2
        if [ "$b" = bench_arranque ]; then
            # Start-up is real time with two cores free; each run already starts the program 20 times.
            QUELMIRA_BENCH_ESCALA=$escala taskset -c 0,1 "$build/bench/$b" >"$log.out" 2>"$log" || true
        else
            extra=()
            if [ $rapido = 1 ]; then extra=(--benchmark_min_time=0.1); fi
            QUELMIRA_BENCH_ESCALA=$escala taskset -c 1 "$build/bench/$b" --benchmark_repetitions=$reps \
                --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true "${extra[@]}" \
                >"$log.out" 2>"$log" || true
        fi
    done
fi

# --- By instructions -----------------------------------------------------------------------
# Each run dumps callgrind's counts before every call of a side (--dump-before), so that each
# dump holds at most one call that ended: the instructions of one call of a side are the
# inclusive cost of the call arc into its function in that dump. The figure of a side is the median of its
# calls (the first call, which fills caches and prepares statements, does not weigh on it).
cuenta() {
    python3 - "$@" <<'EOF'
import fnmatch, glob, re, statistics, sys
base, pats = sys.argv[1], sys.argv[2:]
muestras = {p: [] for p in pats}
for path in [base] + glob.glob(glob.escape(base) + ".*"):
    if path != base and not re.search(r"\.\d+$", path):
        continue
    nombres, destino, pendiente = {}, None, None
    en = {p: [0, 0] for p in pats}
    for linea in open(path, errors="replace"):
        if linea.startswith(("fn=", "cfn=")):
            clave, resto = linea.rstrip("\n").split("=", 1)
            m = re.match(r"\((\d+)\)(?: (.*))?$", resto)
            nombre = resto
            if m:
                if m.group(2):
                    nombres[m.group(1)] = m.group(2)
                nombre = nombres.get(m.group(1), "")
            if clave == "cfn":
                destino = nombre
            continue
        if linea.startswith("calls="):
            pendiente = (destino, int(linea[6:].split()[0]))
            continue
        if pendiente:
            t = linea.split()
            coste = int(t[1]) if len(t) > 1 and t[1].isdigit() else 0
            for p in pats:
                if fnmatch.fnmatchcase(pendiente[0] or "", p):
                    en[p][0] += pendiente[1]
                    en[p][1] += coste
            pendiente = None
    # A call's arc is counted when it begins and costed when it ends: a dump holds the cost of
    # the one call of a side that ended in it.
    for p in pats:
        if en[p][1] > 0:
            muestras[p].append(en[p][1])
for p in pats:
    m = muestras[p]
    print(f"{p}\t{len(m)}\t{statistics.median(m) if m else 0:.0f}")
EOF
}

declare -A IR   # "bench|pattern|group" -> instructions per call
if true; then
    grupos=$(filas | awk -F'|' '$4 != "" { print $1 "|" $6 }' | awk '!v[$0]++')
    for g in $grupos; do
        b=${g%%|*}
        n=${g##*|}
        cg=$(filas | awk -F'|' -v b="$b" -v n="$n" '$1 == b && $6 == n { print $7; exit }')
        it=$(filas | awk -F'|' -v b="$b" -v n="$n" '$1 == b && $6 == n { print $8; exit }')
        e=${cg:-$escala}
        if [ $rapido = 1 ] && [ -z "$cg" ] && [ "$b" = bench_impresion_masiva ]; then e=0.3; fi
        marcas=$(filas | awk -F'|' -v b="$b" -v n="$n" '$1 == b && $6 == n { print $2; print $3 }' | awk '!v[$0]++')
        patrones=$(filas | awk -F'|' -v b="$b" -v n="$n" '$1 == b && $6 == n { print $4; print $5 }' | awk '!v[$0]++')
        # A benchmark with fixed iterations is named "<name>/iterations:<n>".
        filtro="^($(echo "$marcas" | paste -sd'|'))(/iterations:[0-9]+)?\$"
        toggles=()
        while IFS= read -r p; do toggles+=("--dump-before=$p"); done <<<"$patrones"
        out="$dir/$b.g$n.callgrind"
        if [ $instr = 1 ]; then
            echo "instructions: $b group $n (scale $e)" >&2
            rm -f "$out" "$out".[0-9]*
            echo "$e" >"$out.escala"
            env QUELMIRA_BENCH_ESCALA="$e" ${it:+QUELMIRA_ITERACIONES=$it} valgrind --tool=callgrind --callgrind-out-file="$out" \
                --dump-instr=no "${toggles[@]}" "$build/bench/$b" --benchmark_filter="$filtro" --benchmark_min_time=0.01 --benchmark_repetitions=3 \
                >"$out.out" 2>"$out.log" || true
        fi
        [ -f "$out.1" ] || continue
        [ -f "$out.escala" ] && e=$(cat "$out.escala")
        mapfile -t pats <<<"$patrones"
        while IFS=$'\t' read -r p llamadas ir; do
            IR["$b|$p|$n"]="$ir|$llamadas|$e"
        done < <(cuenta "$out" "${pats[@]}")
    done
fi

# --- The table -----------------------------------------------------------------------------
echo
echo "| bench | pair | scale | ratio by time (CPU) | ratio by instructions |"
echo "|---|---|---|---|---|"
filas | while IFS='|' read -r b obra base fo fb n cg it; do
    rt="—"
    if [ -f "$dir/$b.tiempo.log" ]; then
        # "ratio A / B = 1.234 CPU, ..." as Razones writes it.
        v=$(grep -F "ratio $obra / $base = " "$dir/$b.tiempo.log" | head -1 | sed 's/.* = \([0-9.]*\) CPU.*/\1/' || true)
        if [ -n "$v" ]; then rt="$v"; fi
    fi
    ri="—"
    if [ -n "$fo" ] && [ -n "${IR["$b|$fo|$n"]:-}" ] && [ -n "${IR["$b|$fb|$n"]:-}" ]; then
        IFS='|' read -r io lo eo <<<"${IR["$b|$fo|$n"]}"
        IFS='|' read -r ib lb eb <<<"${IR["$b|$fb|$n"]}"
        if [ "$lo" -gt 0 ] && [ "$lb" -gt 0 ]; then
            ri=$(awk -v a="$io" -v b="$ib" 'BEGIN { printf "%.3f", a / b }')
            ri="$ri ($(awk -v a="$io" 'BEGIN { printf "%.3g", a }') / $(awk -v a="$ib" 'BEGIN { printf "%.3g", a }') Ir"
            if [ "$eo" != "$escala" ]; then ri="$ri, at ${eo}×"; fi
            ri="$ri)"
        fi
    fi
    echo "| $b | $obra / $base | ${escala}× | $rt | $ri |"
done
