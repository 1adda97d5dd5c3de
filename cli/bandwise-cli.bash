# Bash completion of bandwise-cli: its commands, their options, the band
# colours and the code types.
_bandwise_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command="" word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in
        bands | smd | value | total | combine | divider | name | photo)
            command=$word
            break
            ;;
        esac
    done
    local words
    case $prev in
    --type) words="3-digit 4-digit eia-96 2-5-10" ;;
    --bands) words="3 4 5 6" ;;
    --tolerance) words="0.05 0.1 0.25 0.5 1 2 5 10 20" ;;
    --tempco) words="0 1 5 10 15 20 25 50 100 250" ;;
    --line) return ;;
    --series) [[ $command == total ]] || words="E3 E6 E12 E24 E48 E96 E192" ;;
    --parts) words="1 2 3 4" ;;
    --parts-per-leg) words="1 2" ;;
    --annotate | --stock)
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    *)
        case $command in
        "") words="bands smd value total combine divider name photo --json --help --version" ;;
        bands) words="black brown red orange yellow green blue violet gray grey white gold silver --json" ;;
        smd) words="--type --json" ;;
        value) words="--bands --tolerance --tempco --json" ;;
        total) words="--series --parallel --json" ;;
        combine) words="--series --parts --min --max --stock --exclude --tolerance --top --json" ;;
        divider) words="--vin --vout --ratio --total-min --total-max --series --parts-per-leg --min --max --stock --exclude --tolerance --top --json" ;;
        name) words="--json" ;;
        photo)
            mapfile -t COMPREPLY < <(compgen -f -X '!*.@(jpg|jpeg|JPG|JPEG|bmp|BMP)' -- "$cur"; compgen -d -- "$cur"; compgen -W "--line --annotate --json" -- "$cur")
            return
            ;;
        esac
        ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}
complete -F _bandwise_cli bandwise-cli
