"""Fills in the page script's build values: the packed data's file list, size and SHA-256.
   python3 scripts/web-page-values.py METADATA SIZE SHA256 <page.js >site/page.js"""
import json
import sys

metadata, size, sha256 = sys.argv[1:4]
files = [{"filename": f["filename"], "start": f["start"], "end": f["end"]} for f in json.load(open(metadata))["files"]]
page = sys.stdin.read()
for key, value in (("@DATA_FILES@", json.dumps(files)), ("@DATA_SIZE@", size), ("@DATA_SHA256@", sha256)):
    if key not in page:
        sys.exit(f"web-page-values: {key} is not in the page script")
    page = page.replace(key, value)
sys.stdout.write(page)
