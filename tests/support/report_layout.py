"""The text report's layout, written down independently of the C++ code for
the golden-file scripts: captions and units as the window shows them, and the
padding column by column (32/10/10, " |  ", 32/10/8)."""

TITLE = "Orvanta"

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


def pad(text, width):
    return text + " " * max(0, width - len(text))


def report_lines(line_text, values):
    """The 29 lines of the report for the given line text and 48 value texts."""
    lines = [TITLE, "=" * 56, "", line_text, ""]
    for i in range(0, 48, 2):
        (lc, lu), (rc, ru) = FIELDS[i], FIELDS[i + 1]
        lines.append(pad(lc, 32) + pad(values[i], 10) + pad(lu, 10) + " |  "
                     + pad(rc, 32) + pad(values[i + 1], 10) + pad(ru, 8))
    return lines


def write_report(path, lines):
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("ascii"))
