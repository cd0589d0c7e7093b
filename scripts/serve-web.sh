#!/usr/bin/env bash
# Serves the browser build (build/web/page/, made by ./scripts/build-web.sh), each file in its
# brotli form where the browser takes it (scripts/serve_web.py).
#
#   ./scripts/serve-web.sh [PORT]         this machine only: http://localhost:8080/ by default
#   ./scripts/serve-web.sh --lan [PORT]   the machine's own network: https://ADDRESS:8443/
#
# The port may also come from $ZUZOD_WEB_PORT. A phone runs the page's service worker (offline
# play, installing it) only over HTTPS with a certificate it trusts, so --lan makes, once, a
# small certificate authority of this machine's own and a certificate for its addresses signed
# by it (openssl, in build/web/tls/; kept between runs, renewed when the addresses change). The
# authority may sign only for private network addresses and localhost, so its key, should it
# ever leak, vouches for no site on the internet. The
# phone trusts it after the authority's certificate is installed on it, from
# https://ADDRESS:PORT/zuzod-local-ca.crt (README: "In a phone's browser").
set -euo pipefail
cd "$(dirname "$0")/.."
lan=0
if [ "${1:-}" = "--lan" ]; then
  lan=1
  shift
fi
page=build/web/page
if [ ! -f "$page/index.html" ] || [ ! -f "$page/zuzod.wasm" ]; then
  echo "serve-web: no page in $page; build it first with ./scripts/build-web.sh" >&2
  exit 1
fi
if [ "$lan" = 0 ]; then
  port="${1:-${ZUZOD_WEB_PORT:-8080}}"
  echo "serve-web: http://localhost:$port/ (Ctrl+C stops)"
  exec /usr/bin/python3 scripts/serve_web.py "$page" "$port" --bind 127.0.0.1
fi

port="${1:-${ZUZOD_WEB_PORT:-8443}}"
./scripts/setup.sh openssl
# This machine's addresses on its networks (not the loopback), from the kernel's own table.
mapfile -t addresses < <(/usr/bin/python3 - <<'EOF'
import socket
seen = []
try:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.connect(("192.0.2.1", 9))  # no packet is sent: this picks the address of the default route
    seen.append(s.getsockname()[0])
except OSError:
    pass
for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
    if not info[4][0].startswith("127.") and info[4][0] not in seen:
        seen.append(info[4][0])
print("\n".join(seen))
EOF
)
if [ ${#addresses[@]} -eq 0 ] || [ -z "${addresses[0]}" ]; then
  echo "serve-web: this machine has no network address but the loopback; is it on a network?" >&2
  exit 1
fi
tls=build/web/tls
mkdir -p "$tls"
chmod 700 "$tls"
if [ ! -f "$tls/ca.key" ] || [ ! -f "$tls/ca.crt" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 825 -subj "/CN=Zuzod local test authority ($(hostname))" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -addext "nameConstraints=critical,permitted;IP:10.0.0.0/255.0.0.0,permitted;IP:172.16.0.0/255.240.0.0,permitted;IP:192.168.0.0/255.255.0.0,permitted;IP:127.0.0.0/255.0.0.0,permitted;DNS:localhost" \
    -keyout "$tls/ca.key" -out "$tls/ca.crt" 2>/dev/null
fi
san="DNS:localhost,IP:127.0.0.1"
for a in "${addresses[@]}"; do san="$san,IP:$a"; done
if [ ! -f "$tls/server.crt" ] || [ "$(cat "$tls/server.san" 2>/dev/null)" != "$san" ] ||
  ! openssl x509 -checkend 86400 -noout -in "$tls/server.crt" >/dev/null; then
  openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=${addresses[0]}" -keyout "$tls/server.key" \
    -out "$tls/server.csr" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" >"$tls/server.ext"
  openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" -CAcreateserial -days 397 -sha256 \
    -extfile "$tls/server.ext" -out "$tls/server.crt" 2>/dev/null
  echo "$san" >"$tls/server.san"
fi
chmod 600 "$tls"/*.key
for a in "${addresses[@]}"; do echo "serve-web: https://$a:$port/"; done
echo "serve-web: on the phone, first install https://${addresses[0]}:$port/zuzod-local-ca.crt as a CA certificate (Ctrl+C stops)"
exec /usr/bin/python3 scripts/serve_web.py "$page" "$port" --bind 0.0.0.0 --cert "$tls/server.crt" --key "$tls/server.key" \
  --extra "zuzod-local-ca.crt=$tls/ca.crt"
