#!/bin/sh
# Shared by the device's recording programs: one line per call, "name<TAB>arg<TAB>arg…".
line=$(basename "$0")
for a in "$@"; do line="$line	$a"; done
printf '%s\n' "$line" >> "$SCRIPTED_LOG/commands.log"
