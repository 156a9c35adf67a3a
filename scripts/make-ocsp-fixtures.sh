#!/usr/bin/env bash
# The OCSP responses of tests/data/ocsp, made with openssl's responder over
# an index of a local CA: a CA, two end-entity certificates (one revoked),
# a responder certificate the CA delegated OCSP signing to, and responses
# signed by the CA and by the responder. One response whose thisUpdate lies
# after its producedAt, which openssl's responder never writes, is made with
# python3-cryptography's builder. Run from anywhere; it rewrites the folder.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/data/ocsp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

subject() { printf '/C=DE/O=Velt Test/CN=%s' "$1"; }

openssl ecparam -name prime256v1 -genkey -noout -out ca.key
openssl req -x509 -new -key ca.key -subj "$(subject 'Velt OCSP Test CA')" -days 3650 \
  -sha256 -addext basicConstraints=critical,CA:TRUE \
  -addext keyUsage=critical,keyCertSign,cRLSign,digitalSignature -out ca.pem

issue() {  # name serial extensions...
  local name=$1 serial=$2
  shift 2
  openssl ecparam -name prime256v1 -genkey -noout -out "$name.key"
  openssl req -new -key "$name.key" -subj "$(subject "$name")" -out "$name.csr"
  printf '%s\n' "$@" > "$name.ext"
  openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -set_serial "$serial" -days 825 \
    -sha256 -extfile "$name.ext" -out "$name.pem"
}
issue leaf-good 0x1001 'basicConstraints=CA:FALSE' 'keyUsage=critical,digitalSignature'
issue leaf-revoked 0x1002 'basicConstraints=CA:FALSE' 'keyUsage=critical,digitalSignature'
issue responder 0x2001 'basicConstraints=CA:FALSE' 'keyUsage=critical,digitalSignature' \
  'extendedKeyUsage=OCSPSigning' 'noCheck=ignored'

# The CA's index: the good certificate valid, the other revoked for key
# compromise. Serial 1003 is in no line: its status is unknown.
expiry=$(date -u -d '+800 days' +%y%m%d%H%M%SZ)
printf 'V\t%s\t\t1001\tunknown\t%s\n' "$expiry" "$(subject leaf-good)" > index.txt
printf 'R\t%s\t260101000000Z,keyCompromise\t1002\tunknown\t%s\n' "$expiry" \
  "$(subject leaf-revoked)" >> index.txt

respond() {  # output request-options... -- responder-options...
  local name=$1
  shift
  local request=()
  while [ "$1" != "--" ]; do request+=("$1"); shift; done
  shift
  openssl ocsp -issuer ca.pem "${request[@]}" -reqout "$name.req"
  openssl ocsp -index index.txt -CA ca.pem -reqin "$name.req" -respout "$out/$name.der" \
    -ndays 7 "$@" > /dev/null
}

rm -rf "$out"
mkdir -p "$out"
# Signed by the CA itself, responder by name, with the request's nonce.
respond good-by-ca -cert leaf-good.pem -- -rsigner ca.pem -rkey ca.key
# Signed by the delegated responder, named by its key hash, carrying its
# certificate; three statuses in one response; no nonce.
respond three-by-responder -cert leaf-good.pem -cert leaf-revoked.pem -serial 0x1003 -no_nonce \
  -- -rsigner responder.pem -rkey responder.key -resp_key_id
# Signed by an end-entity certificate the CA did not delegate OCSP
# signing to.
respond signed-by-leaf -cert leaf-revoked.pem -no_nonce -- -rsigner leaf-good.pem \
  -rkey leaf-good.key
# A SHA-256 CertID.
respond revoked-sha256 -sha256 -cert leaf-revoked.pem -- -rsigner responder.pem \
  -rkey responder.key -resp_no_certs

/usr/bin/python3 - "$out/this-update-after-produced-at.der" <<'PY'
import datetime
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.x509 import ocsp

ca = x509.load_pem_x509_certificate(open("ca.pem", "rb").read())
key = serialization.load_pem_private_key(open("ca.key", "rb").read(), None)
leaf = x509.load_pem_x509_certificate(open("leaf-good.pem", "rb").read())
now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
builder = (ocsp.OCSPResponseBuilder()
           .add_response(cert=leaf, issuer=ca, algorithm=hashes.SHA1(),
                         cert_status=ocsp.OCSPCertStatus.GOOD,
                         this_update=now + datetime.timedelta(days=1),
                         next_update=now + datetime.timedelta(days=8),
                         revocation_time=None, revocation_reason=None)
           .responder_id(ocsp.OCSPResponderEncoding.HASH, ca))
response = builder.sign(key, hashes.SHA256())
open(sys.argv[1], "wb").write(response.public_bytes(serialization.Encoding.DER))
PY

# The same CA's certificates, for the tests that verify.
cp ca.pem responder.pem leaf-good.pem leaf-revoked.pem "$out/"
# A PEM block of one of them, under the label some tools give responses.
{
  echo "-----BEGIN OCSP RESPONSE-----"
  base64 -w 64 "$out/good-by-ca.der"
  echo "-----END OCSP RESPONSE-----"
} > "$out/good-by-ca.pem"
ls "$out"
