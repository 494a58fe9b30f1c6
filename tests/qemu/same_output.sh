#!/usr/bin/env bash
# Runs two commands and compares what they print, line by line.
#   same_output.sh "COMMAND_UNDER_TEST" REFERENCE_COMMAND
set -euo pipefail
diff <($1) <($2) && echo "The same $(eval "$2" | wc -l) lines as $2"
