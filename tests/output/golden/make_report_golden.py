#!/usr/bin/env python3
"""Writes report_after_paste.txt: the text report the window should write for
the shown frame below. Padding is done here independently of the C++ code,
column by column as the report layout lays it down (32/10/10, " |  ",
32/10/8), so the golden file checks the program rather than restating it.

Run from this folder: python3 make_report_golden.py
"""

TITLE = "Orvanta"
LINE_TEXT = ("VVV DE BJ1SF BJ1SF "
             "AAAA2B964C1EA5564A07A540CCA5C80F1B4000503C7F41FF03E8FFFF8000F3801274699F")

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

# Value box texts, chosen by hand; 0 and 1 are those of the worked example of
# line 6, 11 is a mode text longer than its column.
VALUES = [
    "Telemetry", "4.3", "150", "3.32", "286", "3.3", "22", "15",
    "0.09", "OFF", "ON", "Mode 5: CW Beacon and Telemetry and Linear Transponder",
    "-600.00", "5.00", "OK", "FAIL", "OFF", "ON", "ON", "OFF",
    "120", "2.5", "142.05", "18", "17", "-12", "35", "-40",
    "60", "3", "4660", "43981", "65535", "OFF", "2", "ON",
    "0", "OFF", "7", "ON", "1", "18", "3", "4",
    "5", "2", "OFF", "4.5",
]


def pad(text, width):
    return text + " " * max(0, width - len(text))


lines = [TITLE, "=" * 56, "", LINE_TEXT, ""]
for i in range(0, 48, 2):
    (lc, lu), (rc, ru) = FIELDS[i], FIELDS[i + 1]
    lines.append(pad(lc, 32) + pad(VALUES[i], 10) + pad(lu, 10) + " |  "
                 + pad(rc, 32) + pad(VALUES[i + 1], 10) + pad(ru, 8))

with open("report_after_paste.txt", "wb") as out:
    out.write("".join(line + "\r\n" for line in lines).encode("ascii"))
