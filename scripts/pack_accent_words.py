#!/usr/bin/env python3
"""Lists the words of the packs' displayed fields that a French word list writes
with accents while the packs store them without: the candidates for the accent
restoration table. Usage: pack_accent_words.py [packs.json] [word list]"""
import json, re, sys, unicodedata, collections

packs_path = sys.argv[1] if len(sys.argv) > 1 else "data/packs/packs.json"
dict_path = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/dict/french"

def fold(w):
    return "".join(c for c in unicodedata.normalize("NFD", w) if not unicodedata.combining(c))

accented = collections.defaultdict(set)  # folded form -> accented spellings
plain = set()
for line in open(dict_path, encoding="utf-8"):
    w = line.strip().lower()
    if not w: continue
    if fold(w) == w: plain.add(w)
    else: accented[fold(w)].add(w)

def shown(p):
    m = p.get("metadata", {})
    yield p.get("title", ""); yield p.get("purpose", ""); yield m.get("category", "")
    for k in ("public_target", "documents_required", "common_errors", "checklist", "guardrails",
              "prerequisites", "scoring_dimensions"):
        yield from p.get(k, [])
    yield from m.get("organismes", []); yield from m.get("tags", [])
    for r in p.get("relation_map", []):
        yield r.get("relation", ""); yield r.get("reason", "")

doc = json.load(open(packs_path, encoding="utf-8"))
counts = collections.Counter()
for p in doc["packs"]:
    for text in shown(p):
        for w in re.findall(r"[a-zà-ÿœ]+", text.replace("_", " ").lower()):
            if fold(w) == w and w in accented: counts[w] += 1
for w, n in sorted(counts.items()):
    forms = sorted(accented[w])
    print(f"{w}\t{n}\t{','.join(forms)}\t{'AMBIGUOUS' if w in plain else ''}")
