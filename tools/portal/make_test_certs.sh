#!/bin/sh
# Makes the certificates of the fake portal's tests in the folder $1:
#   ca.pem               the tests' CA (the client trusts only this one)
#   portal.pem           "portal.test", issued by the CA
#   other.pem            "other.test", issued by the CA
#   expired.pem          "portal.test", issued by the CA, expired in 2020
#   foreign-ca.pem       another CA
#   foreign.pem          "portal.test", issued by the other CA
#   key.pem              the private key of every server certificate
# Each server file holds the certificate only; the key is key.pem.
set -e
dir=$1
[ -n "$dir" ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
openssl=${OPENSSL:-openssl}
mkdir -p "$dir"
cd "$dir"

ec="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"

make_ca() { # name subject
  $openssl req -x509 $ec -keyout "$1-key.pem" -out "$1.pem" -days 30 -subj "/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_ca ca "Fake Portal Test CA"
make_ca foreign-ca "Foreign Test CA"

$openssl req -new $ec -keyout key.pem -out server.csr -subj "/CN=portal.test" 2>/dev/null

sign() { # out ca host
  printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:%s\n' "$3" > "$1.ext"
  $openssl x509 -req -in server.csr -CA "$2.pem" -CAkey "$2-key.pem" -CAcreateserial \
    -days 30 -extfile "$1.ext" -subj "/CN=$3" -out "$1.pem" 2>/dev/null ||
  $openssl x509 -req -in server.csr -CA "$2.pem" -CAkey "$2-key.pem" -CAcreateserial \
    -days 30 -extfile "$1.ext" -out "$1.pem" 2>/dev/null
}
sign portal ca portal.test
sign foreign foreign-ca portal.test
$openssl req -new -key key.pem -out other.csr -subj "/CN=other.test" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:other.test\n' > other.ext
$openssl x509 -req -in other.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 30 \
  -extfile other.ext -out other.pem 2>/dev/null

# The expired one through "openssl ca", which takes explicit dates.
mkdir -p ca-db
: > ca-db/index.txt
echo 1000 > ca-db/serial
cat > ca.cnf <<CNF
[ ca ]
default_ca = test_ca
[ test_ca ]
dir = ca-db
database = ca-db/index.txt
serial = ca-db/serial
new_certs_dir = ca-db
certificate = ca.pem
private_key = ca-key.pem
default_md = sha256
policy = any
copy_extensions = none
x509_extensions = server
[ any ]
commonName = supplied
[ server ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:portal.test
CNF
$openssl ca -batch -config ca.cnf -in server.csr -out expired.pem -notext \
  -startdate 20200101000000Z -enddate 20200201000000Z 2>/dev/null
rm -f server.csr other.csr ./*.ext ./*.srl
