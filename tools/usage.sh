# Sourced first by the tools written in bash: -h or --help as the first argument prints the
# tool's opening comment (what it does, how it is called) and ends the tool there, before it
# installs, configures or builds anything.
if [[ "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi
