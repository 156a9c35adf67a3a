#!/bin/sh
# Makes the objects other than plain certificates that the tests read back
# against OpenSSL and pyca/cryptography: requests, a certs-only PKCS #7
# bundle with a CRL, a precertificate and a log's get-entries response.
#
#     scripts/make-object-fixtures.sh [DIR]
#
# DIR defaults to tests/data/objects. Keys and signatures are fresh on each
# run: the tests compare velt with the oracles on whatever the files hold,
# so the committed files need not be made again.
#
#   csr-rsa.pem       RSA 2048, challengePassword, unstructuredName, an
#                     attribute of an unknown type, an extension request
#                     (subjectAltName, basicConstraints, keyUsage,
#                     extKeyUsage)
#   csr-ec.der        P-256, no attributes
#   csr-bad-sig.der   csr-ec.der with its signature's last octet changed
#   bundle.p7b        DER: two certificates and a CRL
#   bundle-pem.p7b    the same, PEM ("PKCS7")
#   empty.p7b         PEM: signed data with no certificate or CRL
#   precert.pem       a certificate with the poison extension
#   ct-entries.json   get-entries: one x509_entry, one precert_entry
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/tests/data/objects}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > req.cnf <<'CNF'
oid_section = oids
[oids]
velttestAttribute = 1.3.6.1.4.1.55555.7.1
[req]
distinguished_name = dn
attributes = attributes
req_extensions = requested
prompt = no
[dn]
C = DE
O = Velt Test
CN = request.example
[attributes]
challengePassword = s3cret-word
unstructuredName = Velt unstructured
velttestAttribute = an unknown one
[requested]
subjectAltName = DNS:request.example, DNS:www.request.example, IP:192.0.2.7
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
CNF
openssl req -new -newkey rsa:2048 -nodes -keyout rsa.key -config req.cnf -sha256 \
  -out "$out/csr-rsa.pem" 2>/dev/null

openssl ecparam -name prime256v1 -genkey -noout -out ec.key
openssl req -new -key ec.key -subj "/CN=ec request" -outform DER -out "$out/csr-ec.der"
# The last octet of the signature changed: the request still decodes.
python3 - "$out/csr-ec.der" "$out/csr-bad-sig.der" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[-1] ^= 0x01
open(sys.argv[2], "wb").write(bytes(data))
PY

# A small CA: its certificate, a leaf, a CRL revoking one serial number.
cat > ca.cnf <<'CNF'
[ca]
default_ca = velt
[velt]
database = index.txt
crlnumber = crlnumber
default_md = sha256
default_crl_days = 30
[ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[leaf]
basicConstraints = critical, CA:FALSE
subjectAltName = DNS:leaf.example
[precert]
basicConstraints = critical, CA:FALSE
subjectAltName = DNS:precert.example
1.3.6.1.4.1.11129.2.4.3 = critical, ASN1:NULL
CNF
printf 'R\t301231000000Z\t250101000000Z\t1234\tunknown\t/CN=revoked\n' > index.txt
echo 01 > crlnumber
openssl req -x509 -new -newkey rsa:2048 -nodes -keyout ca.key -subj "/CN=Velt Bundle CA" \
  -days 3650 -config ca.cnf -extensions ext -out ca.pem 2>/dev/null
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout leaf.key \
  -subj "/CN=leaf.example" -out leaf.csr 2>/dev/null
openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -set_serial 0x1001 -days 90 \
  -extfile ca.cnf -extensions leaf -out leaf.pem 2>/dev/null
openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -set_serial 0x1002 -days 90 \
  -extfile ca.cnf -extensions precert -out "$out/precert.pem" 2>/dev/null
openssl ca -gencrl -config ca.cnf -keyfile ca.key -cert ca.pem -out crl.pem 2>/dev/null
openssl crl2pkcs7 -in crl.pem -certfile ca.pem -certfile leaf.pem -outform DER \
  -out "$out/bundle.p7b"
openssl crl2pkcs7 -in crl.pem -certfile ca.pem -certfile leaf.pem -out "$out/bundle-pem.p7b"
openssl crl2pkcs7 -nocrl -out "$out/empty.p7b"

# A log's get-entries response, made as a log makes it: the leaf as an
# x509_entry (its chain the CA), the precertificate as a precert_entry (the
# TBSCertificate without the poison, the issuer's key hash, and the
# precertificate itself in extra_data).
openssl x509 -in leaf.pem -outform DER -out leaf.der
openssl x509 -in "$out/precert.pem" -outform DER -out precert.der
openssl x509 -in ca.pem -outform DER -out ca.der
openssl x509 -in ca.pem -pubkey -noout | openssl pkey -pubin -outform DER -out ca.spki
python3 - leaf.der precert.der ca.der ca.spki "$out/ct-entries.json" <<'PY'
import base64, hashlib, json, struct, sys

leaf, precert, ca, spki = (open(p, "rb").read() for p in sys.argv[1:5])

def u24(data):
    return struct.pack(">I", len(data))[1:] + data

def element(der, at):
    """(header length, whole length) of the DER element at der[at:]."""
    n = der[at + 1]
    if n < 0x80:
        return 2, 2 + n
    k = n & 0x7F
    length = int.from_bytes(der[at + 2:at + 2 + k], "big")
    return 2 + k, 2 + k + length

def tlv(tag, content):
    n = len(content)
    if n < 0x80:
        return bytes([tag, n]) + content
    size = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([tag, 0x80 | len(size)]) + size + content

def children(der):
    out, at = [], 0
    while at < len(der):
        _, size = element(der, at)
        out.append(der[at:at + size])
        at += size
    return out

def contents(der):
    header, size = element(der, 0)
    return der[header:size]

def tbs_without_poison(der):
    # The TBSCertificate of the precertificate with the poison extension
    # taken out of its extensions: what a log puts in a precert_entry.
    tbs = children(contents(der))[0]
    parts = children(contents(tbs))
    extensions = children(contents(contents(parts[-1])))
    kept = [e for e in extensions if b"\x06\x0a\x2b\x06\x01\x04\x01\xd6\x79\x02\x04\x03" not in e]
    assert len(kept) == len(extensions) - 1, "no poison extension"
    parts[-1] = tlv(0xA3, tlv(0x30, b"".join(kept)))
    return tlv(0x30, b"".join(parts))

def leaf_input(timestamp, entry_type, signed_entry):
    return (bytes([0, 0]) + struct.pack(">QH", timestamp, entry_type) + signed_entry
            + struct.pack(">H", 0))

x509 = leaf_input(1735689600123, 0, u24(leaf))
x509_extra = u24(u24(ca))
issuer_key_hash = hashlib.sha256(spki).digest()
pre = leaf_input(1735689601456, 1, issuer_key_hash + u24(tbs_without_poison(precert)))
pre_extra = u24(precert) + u24(u24(ca))
entries = [
    {"leaf_input": base64.b64encode(x509).decode(), "extra_data": base64.b64encode(x509_extra).decode()},
    {"leaf_input": base64.b64encode(pre).decode(), "extra_data": base64.b64encode(pre_extra).decode()},
]
open(sys.argv[5], "w").write(json.dumps({"entries": entries}, indent=1) + "\n")
PY
echo "written to $out"
