#!/usr/bin/env bash
# Libraries link only what the README's layer table allows and include only headers of what they link.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 scripts/checks/layering.py build/test
