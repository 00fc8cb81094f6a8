#!/usr/bin/env python3
"""Writes report_after_paste.txt: the text report the window must write after
the sample log's first frame has been pasted and is shown.

The value texts are not taken from the window: they are the first record of
the batch decoder's display-text golden file (../../cli/golden/
beacons-display.csv), which decodes the same frame. The padding is done here,
column by column as the report layout lays it down (32/10/10, " |  ",
32/10/8), independently of the C++ code.

Run from this folder: python3 make_report_golden.py
"""

import csv

TITLE = "Orvanta"
# The third line of samples/beacons.txt, as the window's tests paste it.
LINE_TEXT = ("BJ1SGXW2FTLMDEAAAA2B0V6CAFBT4CI3RAR52A3490AB1A3D5B5R565A5054ABT3E"
             "9T7D300F1B49MRET5639I391FFA400AF836012B8A05F40394F204A5AR")

# (caption, unit) of the 48 parameters, as the window's layout shows them.
FIELDS = [
    ("Data Frame Mark", ""), ("Primary Power Supply Volt", "V"),
    ("Primary Power Supply Curr", "mA"), ("DC/DC Converter Voltage", "V"),
    ("DC/DC Converter Current", "mA"), ("OBC Power Voltage", "V"),
    ("OBC Temperature", "C"), ("RF PA Temperature", "C"),
    ("Receiver AGC Voltage", "V"), ("Battery Discharge Switch", " "),
    ("Battery Charge Switch", " "), ("Current Operating Mode", " "),
    ("Battery Current", "mA"), ("Battery Output Voltage", "V"),
    ("CRC Check Results", ""), ("Instruction Identifier", ""),
    ("Autonomous OP Switch", ""), ("Antenna Deployment Switch", ""),
    ("UHF Deployment Switch", ""), ("VHF Deployment Switch", ""),
    ("RF Power forward", "mW"), ("RF Power reflected", "mW"),
    ("Solar Array Output Current", "mA"), ("Battery Pack Center Temp", "C"),
    ("Battery Pack Edge Temp", "C"), ("+X Panel Temperature", "C"),
    ("+Y Panel Temperature", "C"), ("-Y Panel Temperature", "C"),
    ("+Z Panel Temperature", "C"), ("Inter Satellite TX Counter", ""),
    ("Instruction Counter 1", ""), ("Instruction Counter 2", ""),
    ("Instruction Status", ""), ("TC SW Watchdog Switch", ""),
    ("TC SW Watchdog Resets", ""), ("ADC SW Watchdog Switch", ""),
    ("ADC SW Watchdog Resets", ""), ("CPU Watchdog Switch", ""),
    ("CPU Watchdog Resets", ""), ("CPU ADC Watchdog Switch", ""),
    ("CPU ADC Watchdog Resets", " "), ("CPU Reset Counter", " "),
    ("Battery Reconnection Count", " "), ("Power On OP Mode", " "),
    ("Satellite Number", " "), ("Software Version", " "),
    ("Battery Recon Enable State", " "), ("Telemetry Data Packets", " "),
]


with open("../../cli/golden/beacons-display.csv", newline="") as table:
    rows = list(csv.reader(table))
header, first = rows[0], rows[1]
assert header[1:] == [caption for caption, _ in FIELDS]
VALUES = first[1:]


def pad(text, width):
    return text + " " * max(0, width - len(text))


lines = [TITLE, "=" * 56, "", LINE_TEXT, ""]
for i in range(0, 48, 2):
    (lc, lu), (rc, ru) = FIELDS[i], FIELDS[i + 1]
    lines.append(pad(lc, 32) + pad(VALUES[i], 10) + pad(lu, 10) + " |  "
                 + pad(rc, 32) + pad(VALUES[i + 1], 10) + pad(ru, 8))

with open("report_after_paste.txt", "wb") as out:
    out.write("".join(line + "\r\n" for line in lines).encode("ascii"))
