#!/usr/bin/env python3
"""Plays the phone's side of a sync with Kavlo: receives the data-set packet, then sends one item
with one photo and ends the exchange. Standard library only.

  phone_client.py --discover                 find the service with avahi-browse, then sync
  phone_client.py --port 40123               sync with 127.0.0.1:40123
  phone_client.py --port 40123 --photo a.jpg --name "Bicycle" --item-id BIKE-1

Kavlo asks the user before it serves a phone (the tool waits, with nothing sent, until the answer),
also one on this computer unless the setting syncTrustLoopback is true (see the README).
"""

import argparse
import base64
import datetime
import json
import socket
import struct
import subprocess
import sys
import uuid

SERVICE_TYPE = "_dx_collection_kavlo._tcp"
CMD_SEND_NEW = 0xFF01
ACK = 0xFF02

# A small JPEG (120 x 90) for when no photo is given.
SAMPLE_JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQEAYABgAAD/2wBDABQODxIPDRQSEBIXFRQYHjIhHhwcHj0sLiQySUBMS0dA"
    "RkVQWnNiUFVtVkVGZIhlbXd7gYKBTmCNl4x9lnN+gXz/2wBDARUXFx4aHjshITt8U0ZTfHx8fHx8"
    "fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHx8fHz/wAARCABaAHgDASIA"
    "AhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQA"
    "AAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3"
    "ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWm"
    "p6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEA"
    "AwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSEx"
    "BhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElK"
    "U1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3"
    "uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwDOApwF"
    "IBTgK7mzjQoFOApAKcBWbZSFApwFIBTgKhstCgU4CkApwFZtlIUCnAUgFOArNspCgU4CkApwFQ2U"
    "hQKcBSAU4Cs2ykKBRSgUVFyjFApwFIBTgK9Zs4kKBTgKQCnAVDZSFApwFNJCqWYgAckntVWVvtH3"
    "h+67KR973P8Ah/kYzmoo3o0ZVZWRKbyMH92rSj1TGPzJGfwpv2ub/nhH/wB/T/8AE0yiud1Gz044"
    "KmlrqTpfJkCVHj9WOCufqO3uQKuKQyhlIIIyCO9ZlLC5t3LRjKk5dB/F7j3/AJ/qBTvuZVMHZXga"
    "oFOApkTrKgdDlT0NSAUmzjsKBTgKQCnAVm2UhQKKUCiouMxQKcBSAU4CvXbOJCgU4CkApwFZtlor"
    "3bZ2Q/38lvoMcfqPwzUdLP8A8fjA9o1x7ZJz/IflSVyVHeR7ODilSv3CiiiszrCiiigCzp0hWZ4D"
    "91gZF9ugP8wfzrSArHtyRfW+DjLEH3G0nH6D8q2QKGzyq8VGo7CgU4CkApwFQ2ZIUCilAoqLlGKB"
    "TgKQCnAV6zZxIUCnAUgFOArNspFO7XbPG/ZwVJ9SOR/7NTKuzQiaFo84J6H0PUH86pcqxRxtdeo/"
    "qPaueotbnq4OonHkYUUUVmdwUUUc5AUFmY4CjqTQDaSuyawTzL4HGREhb6E8D9N1bAFV7K2NtDtY"
    "gux3OR0z/wDWGB+FWQKls8mpLnm5CgU4CkApwFZtkoUCilAoqLlGKBTgKQCnAV6zZxIUCnAUgFOA"
    "rNspCgUye3SdQGJVh0ZeoqQCnAVDZaundGa9tcxnAjEw9UIH5gnj8zUWW/54z/8Aflv8K2QKcBWb"
    "sdccVUS7mTHbXMpAERjU87pCOn0HOfY4/CtC0s1t8sWLyEYLEdPYegqwBTgKhsidWc92KBTgKQCn"
    "AVm2QhQKcBSAU4Cs2ykKBRSgUVFyjFApwFIKcK9dnEhQKcBSCnCs2UhQKcBSCnCs2UhQKcBSCnCo"
    "ZSFApwFIKcKzZaFApwFIKcKzZSFApwFIKcKhlIUCilFFQUf/2Q=="
)


def date_text(moment):
    """The exchange's date form: local time with milliseconds and a literal Z."""
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (moment.microsecond // 1000)


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise ConnectionError("the computer closed the connection after %d of %d bytes" % (len(data), count))
        data += chunk
    return data


def read_word(sock):
    return struct.unpack("<Q", read_exactly(sock, 8))[0]


def discover():
    """The first service found on this machine's Avahi daemon: (address, port)."""
    out = subprocess.run(["avahi-browse", "-rpt", SERVICE_TYPE], capture_output=True, text=True,
                         timeout=30, check=False).stdout
    for line in out.splitlines():
        fields = line.split(";")
        if len(fields) >= 9 and fields[0] == "=" and fields[2] == "IPv4":
            return fields[7], int(fields[8])
    raise SystemExit("no %s service found" % SERVICE_TYPE)


def item_message(args, photo_bytes):
    now = datetime.datetime.now()
    item_id = args.item_id or str(uuid.uuid4()).upper()
    photo_id = args.photo_id or str(uuid.uuid4()).upper()
    return {
        "ID": item_id,
        "name": args.name,
        "desc": "Sent by the phone client",
        "location_id": None,
        "room_id": None,
        "collection_id": None,
        "serial_number": "PC-0001",
        "quantity": 1,
        "weight": 2.5,
        "year_built": 2020,
        "make": "Acme",
        "model": "Model 7",
        "material": "Steel",
        "purchase_ts": date_text(now),
        "purchase_price": 149.99,
        "primary_doc_id": photo_id,
        "photos": [{
            "ID": photo_id,
            "item_id": item_id,
            "name": "Front view",
            "desc": "Taken on the phone",
            "date_added": date_text(now),
            "type": 0,
            "image_data": base64.b64encode(photo_bytes).decode("ascii"),
        }],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int)
    parser.add_argument("--discover", action="store_true", help="find host and port with avahi-browse")
    parser.add_argument("--name", default="Phone item")
    parser.add_argument("--item-id", help="an existing ID updates that item (default: a new ID)")
    parser.add_argument("--photo-id")
    parser.add_argument("--photo", help="a JPEG file (default: a small built-in picture)")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds to wait for each answer")
    args = parser.parse_args()

    if args.discover:
        args.host, args.port = discover()
    if not args.port:
        parser.error("give --port or --discover")
    photo_bytes = open(args.photo, "rb").read() if args.photo else SAMPLE_JPEG

    with socket.create_connection((args.host, args.port), timeout=args.timeout) as sock:
        length = read_word(sock)
        packet = json.loads(read_exactly(sock, length).decode("utf-8"))
        print("packet: %d bytes, version %s, %d items, %d tags, %d categories, %d collections, %d locations" % (
            length, packet.get("version"), len(packet["a_cat"]), len(packet["tags"]), len(packet["rooms"]),
            len(packet["collections"]), len(packet["locations"])))
        for item in packet["a_cat"]:
            print("  item %s: %s" % (item["ID"], item["name"]))

        sock.sendall(struct.pack("<Q", CMD_SEND_NEW))
        if read_word(sock) != ACK:
            raise SystemExit("the command was not acknowledged")

        message = json.dumps(item_message(args, photo_bytes), separators=(",", ":")).encode("utf-8")
        sock.sendall(struct.pack("<Q", len(message)) + message)
        if read_word(sock) != ACK:
            raise SystemExit("the item was not acknowledged")
        sent = json.loads(message)
        print("sent item %s (%s) with photo %s: acknowledged" % (sent["ID"], sent["name"], sent["photos"][0]["ID"]))

        sock.sendall(struct.pack("<Q", 0))
        sock.settimeout(10)
        if sock.recv(1):
            raise SystemExit("unexpected bytes after the end of the exchange")
    return 0


if __name__ == "__main__":
    sys.exit(main())
