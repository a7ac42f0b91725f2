#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/: small valid inputs of every
fuzz target, built from the byte layouts alone (not with the code under
test). Run it again after changing a layout; the files are committed."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def crc16_genibus(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc ^ 0xFFFF


def page(first_time, step, samples, battery=3300):
    count = len(samples)
    period = 10
    body = struct.pack("<IBH", first_time, 0, battery)
    for temperature, pressure in samples:
        body += struct.pack("<II", temperature, pressure)
    body += b"\0" * (248 - len(body))
    body += struct.pack("<IBB", first_time + period * max(count - 1, 0), step, count)
    return body + struct.pack("<H", crc16_genibus(body))


def record(duration, mode, averaging, interval):
    return struct.pack("<IBBH", duration, mode, averaging, interval)


def k1_cyclogram(records):
    slots = b"".join(records) + b"\xff" * (8 * (16 - len(records)))
    return b"\0" * 16 + slots + b"\0" * (1024 - 16 - 128)


def k2_cyclogram(records):
    return b"".join(records) + b"\xff" * (256 - 8 * len(records))


def calibration(time, polynomials):
    block = struct.pack(">BqB", 1, time, len(polynomials))
    for key, variables, terms in polynomials:
        block += struct.pack(">BBB", key, variables, len(terms))
        for coefficient, exponents in terms:
            block += bytes(exponents) + struct.pack(">d", coefficient)
    return block


def padded(block, size=256):
    return block + b"\0" * (size - len(block))


def header(mark, length, file_type):
    return struct.pack("<iIi", mark, length, file_type)


def data_file(mark, file_type, payload):
    return header(mark, len(payload), file_type) + b"\0" * 244 + zlib.compress(payload, 9)


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


CALIBRATION = calibration(
    1600000000,
    [
        (0, 1, [(-12.5, [0]), (1.0e-4, [1]), (2.0e-11, [2])]),
        (1, 2, [(0.5, [0, 0]), (1.0e-3, [0, 1]), (-2.0e-9, [1, 1]), (3.0e-12, [2, 3])]),
    ],
)
SAMPLES = [(800000 + i, 131072000 - 40 * i) for i in range(30)]

K1_CYCLO = k1_cyclogram([record(3600, 1, 1, 10), record(600, 2, 5, 5), record(60, 0, 1, 1)])
K2_CYCLO = k2_cyclogram([record(3600, 0xFF, 1, 10), record(600, 0xFF, 5, 1), record(60, 0xFF, 1, 0)])

k1_payload = K1_CYCLO + padded(CALIBRATION) + page(1600000000, 0, SAMPLES) + page(1600000600, 1, SAMPLES[:4])
k2_payload = K2_CYCLO + padded(CALIBRATION) + page(500000000, 0, SAMPLES) + page(500000600, 2, SAMPLES[:1])

# fuzz_datafile: selector byte 0 takes the file as it is, selector 1 the
# header and the raw payload.
write("fuzz_datafile", "k1_file", b"\x00" + data_file(3, 3, k1_payload))
write("fuzz_datafile", "k2_file", b"\x00" + data_file(2, 2, k2_payload))
write("fuzz_datafile", "k2_dump", b"\x00" + data_file(0, 0, k2_payload))
write("fuzz_datafile", "k1_raw", b"\x01" + header(3, 0, 3) + k1_payload)
write("fuzz_datafile", "k2_raw", b"\x01" + header(2, 0, 2) + k2_payload)
# Padded to a whole Tuvo-K2 memory by the target: a dump container.
write("fuzz_datafile", "k2_dump_raw", b"\x05" + header(2, 0, 2) + k2_payload)
write("fuzz_datafile", "k1_raw_uncalibrated", b"\x01" + header(3, 0, 3) + K1_CYCLO + b"\xff" * 256
      + page(1600000000, 0, SAMPLES[:2]))

write("fuzz_calibration", "both", padded(CALIBRATION))
write("fuzz_calibration", "temperature_only", calibration(1600000000, [(0, 1, [(1.0, [1])])]))
write("fuzz_calibration", "no_polynomials", calibration(0, []))

write("fuzz_cyclogram_k1", "three_steps", K1_CYCLO)
write("fuzz_cyclogram_k1", "sixteen_steps", k1_cyclogram([record(100 + i, i % 3, 1 + i, 1 + i) for i in range(16)]))
write("fuzz_cyclogram_k2", "three_steps", K2_CYCLO)
write("fuzz_cyclogram_k2", "sixteen_steps", k2_cyclogram([record(100 + i, 0xFF, 1 + i, i) for i in range(16)]))

# fuzz_partial: a selector byte, the record's length (big-endian) and the
# record, then the partial: its payload (written as a data file of the model
# by the target) or, with selector bit 1, the file as it is. Bits 2 and 3 put
# the partial's SHA-256 and the gauge's identity into the record.
def partial(selector, record_text, body):
    return bytes([selector]) + struct.pack(">H", len(record_text)) + record_text + body


k1_partial = K1_CYCLO + padded(CALIBRATION) + b"".join(page(1600000000 + 300 * i, 0, SAMPLES) for i in range(4))
write("fuzz_partial", "k1_fits", partial(0x0C, b'{"model":"Tuvo-K1","pagesRead":4}', k1_partial))
write("fuzz_partial", "k2_fits", partial(0x0D, b"{}", k2_payload))
write("fuzz_partial", "k1_file_as_is", partial(0x0E, b'{"serial":"1701"}', data_file(3, 3, k1_partial)))
write("fuzz_partial", "k1_another_gauge", partial(0x04, b'{"serial":"17"}', k1_partial))
write("fuzz_partial", "k1_part_of_a_request", partial(0x0C, b"{}", k1_partial[:-256]))

# fuzz_readrecord: records as a read writes them, an older one and a broken one.
write("fuzz_readrecord", "whole",
      b'{"software":"Vandrel","softwareVersion":"1.0","model":"Tuvo-K1","serial":"1701",'
      b'"port":"/dev/ttyACM0","usbVendorId":"0483","usbProductId":"5740",'
      b'"readAt":"2026-03-14T10:20:30.000Z","gaugeClockAt":"2026-03-14T10:20:31Z","clockOffsetSeconds":1,'
      b'"recordedPages":480,"pagesRead":276,"resumed":true,"resumedFromPage":205,'
      b'"cyclogram":[{"interval":3600,"params":{"0":1,"1":10,"2":0}}],'
      b'"dataFileBytes":12544,"dataFileSha256":"' + b"0" * 64 + b'"}')
write("fuzz_readrecord", "older", b'{"readAt":"2024-03-14T10:20:30Z","clockOffsetSeconds":-2.5}')
write("fuzz_readrecord", "wrong_kind", b'{"readAt":"2024-03-14T10:20:30Z","clockOffsetSeconds":0,"pagesRead":"many"}')
