#!/usr/bin/env bash
# Starts and stops the ranking backend that the integration tests run against: a fresh
# data folder under /tmp (reachable by the service user when the tests run as root) and
# free ports, so several checkouts can test at the same time.
#   fixture.sh start STATUS_FILE [--fake-verifier | --verifier GAME]
#                                  writes scripts/backend's status line to STATUS_FILE;
#                                  with --fake-verifier the backend re-plays every score
#                                  with tests/backend/fake-verifier, copied into its folder;
#                                  with --verifier the game binary GAME does it (`--verify`),
#                                  with room for a sanitised debug build's pace
#   fixture.sh stop STATUS_FILE    stops that backend and removes its folder
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
status_file="$2"
case "$1" in
  start)
    dir="$(mktemp -d /tmp/quolix-backend-test.XXXXXX)"
    verifier=()
    if [ "${3:-}" = --fake-verifier ]; then
      install -m 755 "$repo/tests/backend/fake-verifier" "$dir/fake-verifier"
      verifier=(--verifier "$dir/fake-verifier")
    elif [ "${3:-}" = --verifier ]; then
      verifier=(--verifier "$4")
      # A debug build under the sanitisers re-plays a game in seconds, not milliseconds, and
      # AddressSanitizer reserves terabytes of address space for its shadow.
      printf '{"verifierLimits": {"cpuSeconds": 120, "wallSeconds": 240, "memoryBytes": "unlimited"}}\n' \
        >"$dir/settings.json"
    fi
    if ! "$repo/scripts/backend" --data-dir "$dir" --port auto --pg-port auto "${verifier[@]}" start >"$status_file"; then
      "$repo/scripts/backend" --data-dir "$dir" stop || true
      rm -rf "$dir"
      exit 1
    fi
    cat "$status_file"
    ;;
  stop)
    dir="$(sed -n 's/.*"dataDir":"\([^"]*\)".*/\1/p' "$status_file" 2>/dev/null || true)"
    case "$dir" in
      /tmp/quolix-backend-test.*)
        "$repo/scripts/backend" --data-dir "$dir" stop
        rm -rf "$dir"
        ;;
    esac
    rm -f "$status_file"
    ;;
  *) echo "usage: fixture.sh start|stop STATUS_FILE" >&2; exit 2 ;;
esac
