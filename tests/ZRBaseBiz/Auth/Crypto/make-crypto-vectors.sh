#!/usr/bin/env bash
# Regenerates crypto-vectors.txt with tools outside the client: the openssl
# command line (HMAC, PBKDF2) and, because "openssl enc" has no AEAD modes,
# Python's cryptography package for the one AES-GCM envelope.
set -euo pipefail
cd "$(dirname "$0")"

uin=100200300
password='pa ss#word'
salt='c2FsdA=='          # base64-looking on purpose: used as its bytes
sign_key=0123456789abcdef0123456789abcdef
sign_input='POST/uc/v1/UserDetail1718000000000{"a":1}'

pbkdf2() { # <hexpass> -> hex of 32 bytes
    openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt hexpass:"$1" -kdfopt salt:"$salt" \
        -kdfopt iter:10000 PBKDF2 | tr -d ':\n' | tr 'A-F' 'a-f'
}
hexof() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }

s1=$(pbkdf2 "$(hexof "$password")")
s2=$(pbkdf2 "$(hexof "$uin")$s1")
sign=$(printf '%s' "$sign_input" | openssl mac -digest SHA256 -macopt key:"$sign_key" HMAC | tr 'A-F' 'a-f')

session_key=fedcba9876543210fedcba9876543210
session_nonce=000102030405060708090a0b
session_plain='{"ret":0,"msg":"ok","data":{"x":"\u00e9"}}'
envelope=$(python3 - "$session_key" "$session_nonce" "$session_plain" <<'PY'
import base64, sys
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
key, nonce, plain = sys.argv[1].encode(), bytes.fromhex(sys.argv[2]), sys.argv[3].encode()
print(base64.b64encode(nonce + AESGCM(key).encrypt(nonce, plain, None)).decode())
PY
)

cat > crypto-vectors.txt <<OUT
uin=$uin
password=$password
salt=$salt
s1_hex=$s1
s2_hex=$s2
sign_key=$sign_key
sign_input=$sign_input
sign_hex=$sign
session_key=$session_key
session_plain=$session_plain
session_envelope=$envelope
OUT
