#!/usr/bin/python3
"""A time-stamp server (RFC 3161 over HTTP) on a free port of 127.0.0.1, answering through
`openssl ts -reply` with the given certificate and key; prints its address, then serves until
ended.

  tsa.py CERTIFICATE KEY FOLDER     (FOLDER: where it keeps its configuration and serial)
"""
import http.server
import os
import subprocess
import sys
import tempfile

CERTIFICATE, KEY, FOLDER = sys.argv[1:4]
CONFIG = os.path.join(FOLDER, "tsa.cnf")
with open(os.path.join(FOLDER, "tsaserial"), "w") as serial:
    serial.write("01\n")
with open(CONFIG, "w") as config:
    config.write(f"""[tsa]
default_tsa = tsa_config
[tsa_config]
serial = {FOLDER}/tsaserial
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha1
ess_cert_id_alg = sha256
""")


class Stamper(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.NamedTemporaryFile(dir=FOLDER) as request:
            request.write(query)
            request.flush()
            reply = subprocess.run(["openssl", "ts", "-reply", "-config", CONFIG, "-queryfile", request.name,
                                    "-signer", CERTIFICATE, "-inkey", KEY, "-out", "/dev/stdout"],
                                   capture_output=True, check=True).stdout
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Stamper)
print(f"http://127.0.0.1:{server.server_port}/", flush=True)
server.serve_forever()
