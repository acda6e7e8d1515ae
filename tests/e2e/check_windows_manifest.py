#!/usr/bin/env python3
"""Reads the application manifest back from each built Windows executable and
checks it: exactly one manifest resource (type 24), with id 1, well-formed XML
without whitespace between its elements, declaring per-monitor density
awareness (v2, then v1, then the older dpiAware flag) and the supported Windows
versions 7, 8, 8.1 and 10. Wine starts a program whatever its manifest says, so
this read-back is what guards it.

usage: check_windows_manifest.py EXE...
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

WINDRES = "i686-w64-mingw32-windres"
RT_MANIFEST = 24
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}


def read_name(data, offset):
    """A resource type or name in a .res header: 0xFFFF and a number, or a
    NUL-terminated UTF-16 string. Returns the value and the offset after it."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        (number,) = struct.unpack_from("<H", data, offset + 2)
        return number, offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def resources(exe):
    """Every resource of the executable as (type, name, bytes), decompiled by
    the cross toolchain's resource compiler into the .res format."""
    with tempfile.TemporaryDirectory() as work:
        res = os.path.join(work, "out.res")
        if subprocess.run([WINDRES, "-i", exe, "-O", "res", "-o", res]).returncode != 0:
            return []
        data = open(res, "rb").read()
    found, offset = [], 0
    while offset < len(data):
        data_size, header_size = struct.unpack_from("<II", data, offset)
        kind, after = read_name(data, offset + 8)
        name, _ = read_name(data, after)
        body = data[offset + header_size:offset + header_size + data_size]
        if data_size:
            found.append((kind, name, body))
        offset = (offset + header_size + data_size + 3) & ~3
    return found


def problems_of(manifest):
    if re.search(rb"[\t\r\n]|>\s|\s<|\s$", manifest):
        yield "whitespace between elements or at the end"
    root = ET.fromstring(manifest)
    if root.tag != f"{{{ASM_V1}}}assembly" or root.get("manifestVersion") != "1.0":
        yield f"root is {root.tag} version {root.get('manifestVersion')}"
    ids = [e.get("Id") for e in root.findall(
        f"{{{COMPATIBILITY}}}compatibility/{{{COMPATIBILITY}}}application/{{{COMPATIBILITY}}}supportedOS")]
    if sorted(ids) != sorted(SUPPORTED_OS):
        yield f"supported OS entries {ids}"
    settings = root.findall(f"{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings")
    if len(settings) != 1:
        yield f"{len(settings)} windowsSettings elements"
        return
    aware = settings[0].findall(f"{{{SETTINGS_2005}}}dpiAware")
    awareness = settings[0].findall(f"{{{SETTINGS_2016}}}dpiAwareness")
    if [e.text for e in aware] != ["true/pm"]:
        yield f"dpiAware {[e.text for e in aware]}"
    if [e.text for e in awareness] != ["PerMonitorV2, PerMonitor"]:
        yield f"dpiAwareness {[e.text for e in awareness]}"


def main(executables):
    failed = False
    for exe in executables:
        manifests = [(name, body) for kind, name, body in resources(exe) if kind == RT_MANIFEST]
        problems = []
        if [name for name, _ in manifests] != [1]:
            problems.append(f"manifest resources named {[name for name, _ in manifests]}, not one with id 1")
        for _, body in manifests:
            try:
                problems.extend(problems_of(body))
            except ET.ParseError as error:
                problems.append(f"not well-formed XML: {error}")
        sizes = ", ".join(f"{len(body)} bytes" for _, body in manifests)
        print(f"{os.path.basename(exe)}: {os.path.getsize(exe)} bytes, manifest {sizes}")
        for problem in problems:
            print(f"FAIL: {exe}: {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
