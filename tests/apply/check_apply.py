#!/usr/bin/env python3
"""--apply: each kind of edit shows in the listing of the new game and
nowhere else, and each impossible edit or bad document ends with one clear
message and no file.

usage: check_apply.py ZANDRIFT EXAMPLES_FOLDER

The edits change one thing of each kind in an example game's own export (a
row's item, a text, an added and a removed object, an exit, a word, a
message, the carrying capacity); the listing of the new game, its addresses
taken away, must differ from the old one's in exactly the lines given.
Exits 0 when every case passes, 1 otherwise.
"""
import copy
import difflib
import json
import os
import re
import subprocess
import sys
import tempfile

ADDRESS = re.compile(r"^[0-9a-f]{4,}: ", re.M)
faults = []


def run(exe, args):
    p = subprocess.run([exe] + args, capture_output=True)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


def listing(exe, game):
    status, out, err = run(exe, [game])
    if status:
        raise RuntimeError("%s does not list: %s" % (game, err))
    return ADDRESS.sub("", out).splitlines()


def changes(before, after):
    """The lines taken out and put in, in order."""
    out, put = [], []
    for op in difflib.ndiff(before, after):
        if op.startswith("- "):
            out.append(op[2:])
        elif op.startswith("+ "):
            put.append(op[2:])
    return out, put


# Each edit: a name, the game, what it does to the document, and the lines
# of the listing (addresses taken away) it takes out and puts in.
def edit_item(d):
    d["response"]["rows"][0]["text"] = d["response"]["rows"][0]["text"].replace("A05", "A06", 1)


def edit_text(d):
    d["objects"][0]["text"] = "A SILVER KEY         "


def add_object(d):
    d["objects"].append({"text": "A [NEW] THING"})
    d["start_positions"].append({"location": 4})


def remove_object(d):
    del d["objects"][-1]
    del d["start_positions"][-1]
    d["object_words"] = [w for w in d["object_words"] if w["object"] != 10]


def edit_word(d):
    d["vocabulary"][0]["word"] = "NRTH"


def edit_message(d):
    d["messages"][1]["lines"][0]["text"] = ' PRINT "YOUR LANTERN GOES OUT."'


def add_message(d):
    d["messages"].append({"number": 14, "lines": [
        {"number": 5140, "text": ' PRINT "A NEW MESSAGE."'},
        {"number": 5141, "text": " RETURN "}]})


def edit_carry(d):
    d["game"]["carry"] = 7


def edit_packed_word(d):
    d["vocabulary"][1]["word"] = "NO  "


def add_packed_words(d):
    d["vocabulary"] += [{"number": 15, "word": "LOOK"}, {"number": 16, "word": "XYZZ"}]


def move_start_only(d):
    del d["objects"]
    d["start_positions"][0]["location"] = 5


EDITS = [
    ("a start position, the objects left out", "demo.p", move_start_only,
     ["Object   1 is initially in room   3."], ["Object   1 is initially in room   5."]),
    ("a row's item", "demo.p", edit_item,
     ["                    AT        5"], ["                    AT        6"]),
    ("an object's text", "demo.p", edit_text,
     ["      A BRASS KEY          "], ["      A SILVER KEY         "]),
    ("an added object", "demo.p", add_object, [],
     ["", "Object 11", "      A [NEW] THING          ", "Object  11 is initially in room   4."]),
    ("a removed object", "demo.p", remove_object,
     ["", "Object 10", "      AN OPEN SEA CHEST    ", "Object  10 is initially not created.",
      "Object  10 name CHES"], []),
    ("a message", "demo.p", edit_message,
     ['      5020 PRINT "YOUR LANTERN SPUTTERS AND GOES OUT."'],
     ['      5020 PRINT "YOUR LANTERN GOES OUT."']),
    ("an added message", "demo.p", add_message, [],
     ["Message 14", '      5140 PRINT "A NEW MESSAGE."']),
    ("the carrying capacity", "demo.p", edit_carry,
     ["Player can carry 6 objects."], ["Player can carry 7 objects."]),
    ("a packed word", "tower.p", edit_packed_word, ["Word   1: N   "], ["Word   1: NO  "]),
    ("added packed words", "tower.p", add_packed_words, [],
     ["Word  15: LOOK", "Word  16: XYZZ"]),
]


def check_edit(exe, examples, folder, case):
    name, game, edit, out, put = case
    path = os.path.join(examples, game)
    doc = json.loads(run(exe, ["--json", path])[1])
    edited = copy.deepcopy(doc)
    edit(edited)
    doc_path = os.path.join(folder, "edited.json")
    new = os.path.join(folder, "new.p")
    with open(doc_path, "w", encoding="utf-8") as f:
        json.dump(edited, f, indent=2, ensure_ascii=False)
    if os.path.exists(new):
        os.remove(new)
    status, _, err = run(exe, ["--apply", doc_path, path, "-o", new])
    if status != 0:
        faults.append("%s: status %d, %s" % (name, status, err))
        return
    got = changes(listing(exe, path), listing(exe, new))
    if got != (out, put):
        faults.append("%s: the listing changes %r, not %r" % (name, got, (out, put)))


def exit_and_word_edits(exe, examples, folder):
    """The exit and the word: changes found from the games themselves."""
    demo = os.path.join(examples, "demo.p")
    doc = json.loads(run(exe, ["--json", demo])[1])
    first = doc["connections"][0]
    exit_out = "      %-4.4s to %3d" % (first["exits"][0]["word"]["word"], first["exits"][0]["to"])
    exit_put = "      %-4.4s to %3d" % (first["exits"][0]["word"]["word"], 3)
    new_text = first["text"][:2] + "03" + first["text"][4:]

    def edit_first_exit(d):
        d["connections"][0]["text"] = new_text

    check_edit(exe, examples, folder, ("an exit", "demo.p", edit_first_exit, [exit_out], [exit_put]))
    # The word shows wherever word 1 is named: two table rows, an exit.
    w = doc["vocabulary"][0]
    check_edit(exe, examples, folder,
               ("a word", "demo.p", edit_word,
                ["NORT _     Conditions:", "NORT _     Conditions:", "      NORT to   3",
                 "Word %3d: %-4.4s" % (w["number"], w["word"])],
                ["NRTH _     Conditions:", "NRTH _     Conditions:", "      NRTH to   3",
                 "Word %3d: NRTH" % w["number"]]))


# Each refusal: a name, what it does to the document (or its text), the
# arguments, and the message's beginning.
def bad_json(text):
    return text.replace('"format": 1,', '"format": 1', 1)


def starts_without_objects(text):
    d = json.loads(text)
    del d["objects"]
    d["start_positions"].pop()
    return json.dumps(d, indent=2)


def engine_line_in_a_location(text):
    d = json.loads(text)
    d["locations"][0]["lines"].append({"number": 5, "text": ' PRINT "HELLO"'})
    return json.dumps(d, indent=2)


def tower_carry(text):
    return text.replace('"carry": 0,', '"carry": 5,', 1)


def one_more_object(text):
    d = json.loads(text)
    d["objects"].append({"text": "ONE MORE"})
    return json.dumps(d, indent=2)


def too_big(text):
    d = json.loads(text)
    d["objects"] += [{"text": "X" * 20}] * 700
    d["start_positions"] += [{"location": 1}] * 700
    return json.dumps(d, indent=2)


REFUSALS = [
    ("bad JSON", bad_json, None, "@: line 3, column 3: "),
    ("another format", lambda t: t.replace('"format": 1', '"format": 2', 1), None,
     "@: line 2, column 13: format: expected format 1, the one this program reads, found 2"),
    ("a failure member", lambda t: t[:t.rindex("}")] + ', "failure": "Variable not found: C$()"}',
     None, "Variable not found: C$()"),
    ("a character the ZX81 lacks",
     lambda t: t.replace('"A BRASS KEY          "', '"A BRASS KEY ~"', 1), None,
     'objects[0].text: the ZX81 has no character "~"'),
    ("a row longer than its array's",
     lambda t: t.replace('"0100A05F01.D04M           "', '"0100A05F01.D04M           D04"', 1),
     None, "response.rows[0].text: longer than the 26 characters of a row of A$"),
    ("objects without start positions", one_more_object, None,
     "The document has 11 objects but 10 start positions"),
    ("start positions without objects", starts_without_objects, None,
     "The document has 9 start positions but the game 10 objects, and leaves the objects out"),
    ("a location's line numbered as the engine's", engine_line_in_a_location, None,
     "locations[0].lines[2].number (line 5): line 5 is no line of location 1, whose lines "
     "are 8010 to 8018"),
    ("a capacity with no line 4100", tower_carry, "tower",
     "The game has no line 4100 to hold the carrying capacity"),
    ("no -o", None, "no -o", "--apply writes a new .P file: name it with -o"),
    ("-o the game", None, "-o game", "Output file is the input file: "),
    ("-o the document", None, "-o json", "Output file is the input file: "),
    ("-o the last of two documents", None, "-o second json", "Output file is the input file: "),
    ("a game that does not list", None, "broken game", "Cannot find BASIC line 4310"),
    ("more than a 16K ZX81 holds", too_big, None, "The new game needs "),
]


def check_refusal(exe, examples, folder, case):
    name, edit, how, message = case
    demo = os.path.join(examples, "tower.p" if how == "tower" else "demo.p")
    text = run(exe, ["--json", demo])[1]
    doc_path = os.path.join(folder, "edited.json")
    new = os.path.join(folder, "new.p")
    game = demo
    if edit:
        text = edit(text)
    with open(doc_path, "w", encoding="utf-8") as f:
        f.write(text)
    if how == "broken game":
        game = os.path.join(folder, "broken.p")
        with open(game, "wb") as f:
            f.write(bytes(200))
    args = ["--apply", doc_path, game, "-o", new]
    if how == "no -o":
        args = args[:3]
    elif how == "-o game":
        args[-1] = game
    elif how == "-o json":
        args[-1] = doc_path
    elif how == "-o second json":
        args = ["--apply", os.path.join(folder, "first.json")] + args[:-1] + [doc_path]
    if os.path.exists(new):
        os.remove(new)
    message = message.replace("@", doc_path)
    before = open(doc_path, "rb").read(), open(game, "rb").read()
    status, out, err = run(exe, args)
    if status != 1 or not err.startswith(message) or err.count("\n") != 1:
        faults.append("%s: status %d, %r (wanted %r)" % (name, status, err, message))
    if os.path.exists(new) or (open(doc_path, "rb").read(), open(game, "rb").read()) != before:
        faults.append("%s: a file was written" % name)


def main():
    exe, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        for case in EDITS:
            check_edit(exe, examples, folder, case)
        exit_and_word_edits(exe, examples, folder)
        for case in REFUSALS:
            check_refusal(exe, examples, folder, case)
    for f in faults:
        print(f)
    print("%d edits, %d refusals, %d faults" % (len(EDITS), len(REFUSALS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
