#!/usr/bin/env python3
"""A memory card of 256 bytes in the virtual reader of vsmartcard-vpcd.

It answers the storage-card commands of PC/SC: READ BINARY (FF B0 P1 P2 Le)
and UPDATE BINARY (FF D6 P1 P2 Lc data), the address being P1 * 256 + P2.
The memory lives in a file, so a card pulled out (the process ends) and put
in again (started anew) keeps what was written.

  speicherkarte.py --speicher FILE [--port 35963] [--abbruch-nach-schreiben N]

--abbruch-nach-schreiben N: the card is pulled out when the N-th UPDATE
BINARY arrives (1 = the first), before that chunk is written.
"""
import argparse
import os
import sys
import types

# Debian's copy of the emulator imports the Python 2 module "sha" when
# PyCrypto is missing; an empty module of that name is enough for this card.
sys.modules.setdefault("sha", types.ModuleType("sha"))
for pfad in ("/usr/lib/python3/site-packages/virtualsmartcard",):
    if os.path.isdir(pfad) and pfad not in sys.path:
        sys.path.insert(0, pfad)

from virtualsmartcard.VirtualSmartcard import SmartcardOS, VirtualICC  # noqa: E402

GROESSE = 256
OK = b"\x90\x00"
FALSCHE_LAENGE = b"\x67\x00"
FALSCHE_ADRESSE = b"\x6B\x00"
UNBEKANNT = b"\x6D\x00"
KLASSE = b"\x6E\x00"
# ATR of a PC/SC storage card (ISO 7816-10 synchronous card, 256 bytes)
ATR = bytes.fromhex("3B8F8001804F0CA000000306030001000000006A")


class Speicherkarte(SmartcardOS):
    def __init__(self, datei, abbruch_nach):
        self.datei = datei
        self.abbruch_nach = abbruch_nach
        self.schreibbefehle = 0
        if os.path.exists(datei):
            with open(datei, "rb") as f:
                self.speicher = bytearray(f.read()[:GROESSE])
        else:
            self.speicher = bytearray()
        self.speicher += b"\xFF" * (GROESSE - len(self.speicher))

    def getATR(self):
        return ATR

    def sichern(self):
        neu = self.datei + ".neu"
        with open(neu, "wb") as f:
            f.write(self.speicher)
            f.flush()
            os.fsync(f.fileno())
        os.replace(neu, self.datei)

    def execute(self, msg):
        if len(msg) < 5:
            return FALSCHE_LAENGE
        cla, ins, p1, p2, p3 = msg[0], msg[1], msg[2], msg[3], msg[4]
        if cla != 0xFF:
            return KLASSE
        adresse = p1 * 256 + p2
        if ins == 0xB0:
            laenge = p3 if p3 else 256
            if adresse + laenge > GROESSE:
                return FALSCHE_ADRESSE
            return bytes(self.speicher[adresse:adresse + laenge]) + OK
        if ins == 0xD6:
            daten = msg[5:5 + p3]
            if len(daten) != p3:
                return FALSCHE_LAENGE
            if adresse + p3 > GROESSE:
                return FALSCHE_ADRESSE
            self.schreibbefehle += 1
            if self.abbruch_nach and self.schreibbefehle >= self.abbruch_nach:
                # pulled out: nothing more is answered
                os._exit(0)
            self.speicher[adresse:adresse + p3] = daten
            self.sichern()
            return OK
        return UNBEKANNT


class Kartenleser(VirtualICC):
    """The emulator's link to vpcd with this card inside."""

    def __init__(self, karte, host, port):
        self.os = karte
        self.type = "speicherkarte"
        self.host = host
        self.port = port
        self.server_sock = None
        self.sock = self.connectToPort(host, port)
        self.sock.settimeout(None)


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--speicher", required=True)
    a.add_argument("--port", type=int, default=35963)
    a.add_argument("--abbruch-nach-schreiben", type=int, default=0)
    args = a.parse_args()
    karte = Speicherkarte(args.speicher, args.abbruch_nach_schreiben)
    leser = Kartenleser(karte, "127.0.0.1", args.port)
    print("eingesteckt", flush=True)
    try:
        leser.run()
    except SystemExit:
        pass
    finally:
        try:
            leser.sock.close()
        except OSError:
            pass


if __name__ == "__main__":
    main()
