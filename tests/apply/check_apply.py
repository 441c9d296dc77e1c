#!/usr/bin/env python3
"""--apply: each kind of edit shows in the listing of the new game and
nowhere else, and each impossible edit or bad document ends with one clear
message and no file.

usage: check_apply.py ZANDRIFT EXAMPLES_FOLDER

The edits change one thing of each kind in an example game's own export (a
row's item by its text or by its members, a text, an added and a removed
object, an exit, a word, a message, the carrying capacity); the listing of
the new game, its addresses taken away, must differ from the old one's in
exactly the lines given.  The edits of the locations' and messages' lines
are checked in the same way against the BASIC program (--basic), where the
RETURN lines that end them show.  Exits 0 when every case passes, 1
otherwise.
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


def listing(exe, game, mode=None):
    status, out, err = run(exe, ([mode] if mode else []) + [game])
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


def first_condition(d):
    return d["response"]["rows"][0]["conditions"][0]   # AT 5, the text's A05


def operand_member(d):
    first_condition(d)["operands"][0]["value"] = 4


def keyword_member(d):
    first_condition(d)["keyword"] = "PRESENT"


def code_member(d):
    first_condition(d)["code"] = "C"


def added_action(d):
    d["response"]["rows"][0]["actions"].insert(0, {"keyword": "GOTO", "operands": [{"value": 2}]})


def word_member(d):
    d["response"]["rows"][0]["words"][0]["number"] = 2


def row_of_members(d):
    d["process"]["rows"].append({"conditions": [{"keyword": "CHANCE", "operands": [{"value": 50}]}],
                                 "actions": [{"keyword": "SWAP", "operands": [{"value": 7}, {"value": 8}]},
                                             {"keyword": "LET", "operands": [{"value": 2}, {"value": -3}]},
                                             {"keyword": "SCORE"}]})


def derived_members(d):
    """What the export works out from other members: ignored."""
    d["program"] = "another"
    d["version"] = "0"
    d["game"]["objects"] = 99
    d["game"]["carry_address"] = 1
    row = d["response"]["rows"][0]
    row["row"] = 7
    row["address"] = 1
    row["words"][0]["word"] = "SOUT"
    row["conditions"][0]["operands"][0]["names"] = "object"
    row["conditions"][0]["address"] = 2
    d["objects"][0]["number"] = 5
    d["connections"][0]["from"] = 4
    d["connections"][0]["exits"][0]["word"]["word"] = "WEST"
    d["start_positions"][0]["object"] = 3
    d["object_words"][0]["word"]["word"] = "LAMP"
    d["moves"][0]["to"] = 1
    d["moves"].append({"table": "process", "row": 1, "address": 3, "from": None, "to": 2,
                       "conditions": []})


def exit_to_member(d):
    d["connections"][0]["exits"][0]["to"] = 5


def exit_word_member(d):
    d["connections"][0]["exits"][0]["word"]["number"] = 4


def object_word_member(d):
    d["object_words"][0]["object"] = 3


def emptied_process(d):
    d["process"]["rows"] = []


def new_location(d):
    d["locations"].append({"number": 9, "lines": [{"number": 8090, "text": ' PRINT "A NEW PLACE."'}]})
    d["connections"].append({"exits": [{"word": {"number": 4}, "to": 8}]})
    d["connections"][7]["exits"].append({"word": {"number": 3}, "to": 9})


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
    ("an operand as a member", "demo.p", operand_member,
     ["                    AT        5"], ["                    AT        4"]),
    ("a keyword as a member", "demo.p", keyword_member,
     ["                    AT        5"], ["                    PRESENT   5"]),
    ("a code as a member", "demo.p", code_member,
     ["                    AT        5"], ["                    ABSENT    5"]),
    ("an action added as members", "demo.p", added_action, [], ["                    GOTO      2"]),
    ("a row's word number", "demo.p", word_member, ["NORT _     Conditions:"], ["SOUT _     Conditions:"]),
    ("a row given by its members alone", "demo.p", row_of_members, [],
     ["_    _     Conditions:", "                    CHANCE   50", "                 Actions:",
      "                    SWAP      7    8",
      "                    LET       2   -3", "                    SCORE"]),
    ("derived members", "demo.p", derived_members, [], []),
    ("an exit's destination as a member", "demo.p", exit_to_member,
     ["      EAST to   2"], ["      EAST to   5"]),
    ("an exit's word as a member", "demo.p", exit_word_member,
     ["      EAST to   2"], ["      WEST to   2"]),
    ("an object word's object", "demo.p", object_word_member,
     ["Object   1 name KEY "], ["Object   3 name KEY "]),
    ("the Process table emptied: one blank row", "demo.p", emptied_process,
     ["_    _     Conditions:", "                    AT        1", "                    ZERO      3",
      "                 Actions:",
      "                    MESSAGE   1", "                    SET       3", "_    _     Conditions:",
      "                    NOTZERO   4", "                 Actions:", "                    DEC       5",
      "_    _     Conditions:", "                    NOTZERO   4", "                    TIMEOUT   5",
      "                 Actions:", "                    SWAP      3    2", "                    CLEAR     4",
      "                    MESSAGE   2", "_    _     Conditions:", "                    AT        2",
      "                    PRESENT   7", "                    CHANCE   20", "                 Actions:",
      "                    MESSAGE   3", "_    _     Conditions:", "                    AT        2",
      "                    PRESENT   7", "                    CHANCE   10", "                 Actions:",
      "                    DESTROY   7", "                    MESSAGE  13"], []),
    ("a new location", "demo.p", new_location, [],
     ["Location 9", '      8090 PRINT "A NEW PLACE."', "      EAST to   9", "",
      "Connections from   9:", "      WEST to   8"]),
]


def new_message(d):
    d["messages"].append({"number": 14, "lines": [{"number": 5140, "text": ' PRINT "A NEW MESSAGE."'}]})


def line_after_return(d):
    d["messages"][1]["lines"].append({"number": 5022, "text": ' PRINT "AND THE DARK CLOSES IN."'})


def line_in_place_of_return(d):
    d["messages"][1]["lines"].append({"number": 5021, "text": ' PRINT "AND THE DARK CLOSES IN."'})


def line_after_two_returns(d):
    d["locations"][0]["lines"].append({"number": 8014, "text": ' PRINT "THE TIDE IS OUT."'})


def removed_line(d):
    del d["messages"][6]["lines"][1]   # 5071, before 5072 RETURN


# Edits of the text lines against the BASIC program: a line of RETURN
# alone ends every location and message of the example games, and still
# does after each edit.
BASIC_EDITS = [
    ("a new message gets its RETURN", "demo.p", new_message, [],
     ['5140 PRINT "A NEW MESSAGE."', "5141 RETURN "]),
    ("a line after a message's RETURN moves it", "demo.p", line_after_return,
     ["5021 RETURN "], ['5022 PRINT "AND THE DARK CLOSES IN."', "5023 RETURN "]),
    ("a line in place of a message's RETURN", "demo.p", line_in_place_of_return,
     ["5021 RETURN "], ['5021 PRINT "AND THE DARK CLOSES IN."', "5022 RETURN "]),
    ("a line after a location's last RETURN, another between its lines", "demo.p",
     line_after_two_returns, ["8013 RETURN "], ['8014 PRINT "THE TIDE IS OUT."', "8015 RETURN "]),
    ("a line removed before the RETURN", "demo.p", removed_line,
     ['5071 PRINT "INSIDE LIES A GOLD SOVEREIGN WORTH £1."'], []),
]


def check_edit(exe, examples, folder, case, mode=None):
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
    got = changes(listing(exe, path, mode), listing(exe, new, mode))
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
# arguments, and the message's beginning ("@" stands for the document's
# name), or after "~" what follows the place in the document where the
# reader stopped ("line L, column C: ").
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


def edited(change):
    """A refusal's edit as a change of the parsed document."""
    def edit(text):
        d = json.loads(text)
        change(d)
        return json.dumps(d, indent=2, ensure_ascii=False)
    return edit


def setter(path, value):
    def change(d):
        for key in path[:-1]:
            d = d[key]
        d[path[-1]] = value
    return edited(change)


def appended(path, value):
    def change(d):
        for key in path:
            d = d[key]
        d.append(value)
    return edited(change)


ROW0 = ["response", "rows", 0]
COND0 = ROW0 + ["conditions", 0]
LINE_5040 = ["messages", 3, "lines", 0, "text"]


def text_and_members(d):
    row = d["response"]["rows"][0]
    row["text"] = row["text"].replace("A05", "A07")
    row["conditions"][0]["operands"][0]["value"] = 4


def new_row_disagrees(d):
    d["response"]["rows"].append({"text": "0100A05.M", "conditions": [{"code": "B", "operands": [{"value": 5}]}]})


def code_and_keyword(d):
    d["response"]["rows"][0]["conditions"][0].update({"code": "C", "keyword": "CARRIED"})


def too_many_members(d):
    d["response"]["rows"][0]["conditions"] += [{"code": "A", "operands": [{"value": 1}]}] * 6


def tower_messages(text):
    d = json.loads(text)
    d["messages"] = json.loads(TOWER_EXPORT)["messages"]
    return json.dumps(d, indent=2)


TOWER_EXPORT = None   # set in main


REFUSALS = [
    ("a member the format lacks", setter(["objets"], []), None, "~objets: no such member"),
    ("a misspelt figure", setter(["game", "cary"], 3), None, "~game.cary: no such member"),
    ("an unknown member of an operand", setter(COND0 + ["operands", 0, "valu"], 4), None,
     "~response.rows[0].conditions[0].operands[0].valu: no such member"),
    ("text and members both changed", edited(text_and_members), None,
     "response.rows[0].text and response.rows[0].conditions[0] disagree, and each differs "
     "from the game's row 1"),
    ("a new row whose text and members disagree", edited(new_row_disagrees), None,
     "response.rows[20].text and response.rows[20].conditions[0] disagree\n"),
    ("a code and a keyword of two codes", edited(code_and_keyword), None,
     "response.rows[0].conditions[0]: the code and the keyword CARRIED name different conditions"),
    ("a keyword of no condition", setter(COND0 + ["keyword"], "PRESNT"), None,
     "~response.rows[0].conditions[0].keyword: no condition has this keyword"),
    ("an operand that does not fit its field", setter(COND0 + ["operands", 0, "value"], 123), None,
     "response.rows[0].conditions[0].operands[0].value: 123 does not fit the two characters"),
    ("an operand left out", setter(COND0 + ["operands"], []), None,
     "response.rows[0].conditions[0].operands: it needs its operand"),
    ("members longer than the row", edited(too_many_members), None,
     "response.rows[0].text: its members lay out a row longer than the 26 characters of a row of A$"),
    ("a word number past two characters", setter(ROW0 + ["words", 1, "number"], 100), None,
     "~response.rows[0].words[1].number: expected a word number that fits two characters, "
     "from -9 to 99, found 100"),
    ("a format past 32 bits", setter(["format"], 4294967297), None,
     "~format: expected format 1, the one this program reads, found 4294967297"),
    ("a format written with a point", lambda t: t.replace('"format": 1,', '"format": 1.0,', 1), None,
     "~format: expected format 1, the one this program reads, found 1.0"),
    ("a capacity past 32 bits", setter(["game", "carry"], 10 ** 12), None,
     "~game.carry: expected a carrying capacity, a whole number, found 1000000000000"),
    ("a capacity past the digits of line 4100", setter(["game", "carry"], 12), None,
     "The carrying capacity 12 does not fit line 4100, which holds 1 digit for it"),
    ("a start written with an exponent", setter(["start_positions", 0, "location"], 1e1), None,
     "~start_positions[0].location: expected a location, a whole number from -2147483648 to "
     "2147483647, found 10.0"),
    ("another message base", setter(["game", "message_base"], 6000), None,
     "~game.message_base: the game's is 5000: --apply does not move the messages"),
    ("another layout", setter(["game", "connections_layout"], "directions"), None,
     "~game.connections_layout: the game's layout is rows, and --apply keeps a game's layouts"),
    ("a line of another item", appended(["messages", 0, "lines"], {"number": 5025, "text": ' PRINT "X"'}),
     None, "messages[0].lines[2].number (line 5025): line 5025 is no line of message 1, whose "
     "lines are 5010 to 5018"),
    ("an engine's line in a message", appended(["messages", 0, "lines"], {"number": 8005, "text": ' PRINT "X"'}),
     None, "messages[0].lines[2].number (line 8005): line 8005 is no line of message 1"),
    ("a line numbered base + 0 to 8: message 0", appended(["messages"], {"number": 0, "lines": [
        {"number": 5003, "text": ' PRINT "X"'}]}), None,
     "message 0 (messages[13]): the game has no message 0: it has room for messages 1 to 299"),
    ("another game's messages", tower_messages, None,
     "messages[0].lines[0].number (line 8510): line 8510 is no line of message 1, whose lines "
     "are 5010 to 5018"),
    ("a new message without its first line", appended(["messages"], {"number": 14, "lines": [
        {"number": 5141, "text": ' PRINT "X"'}]}), None,
     "message 14 (messages[13]): message 14 has no line 5140, its first"),
    ("a message with no room for its RETURN", appended(["messages"], {"number": 14, "lines": [
        {"number": 5140, "text": ' PRINT "X"'}, {"number": 5148, "text": ' PRINT "Y"'}]}), None,
     "message 14 (messages[13]): line 5148 is the last of message 14's lines, and leaves none "
     "for the RETURN that ends every message of this game"),
    ("a location past the rows of M$", appended(["locations"], {"number": 9, "lines": [
        {"number": 8090, "text": ' PRINT "X"'}]}), None,
     "location 9 (locations[8]): the game has no location 9: it has 8, one for each row of M$"),
    ("a message given twice", appended(["messages"], {"number": 3, "lines": [
        {"number": 5032, "text": ' PRINT "X"'}]}), None,
     "message 3 (messages[13]): message 3 is given twice"),
    ("a system message among the messages", appended(["system_messages"], {"number": 6000,
                                                                          "text": ' PRINT "X"'}),
     None, "system_messages[8].number (line 6000): line 6000 is not below the locations"),
    ("the Response table emptied", setter(["response", "rows"], []), None,
     "response: the document empties it, and a ZX81 array has at least one row"),
    ("the connections emptied", setter(["connections"], []), None,
     "connections: the document empties it, and a ZX81 array has at least one row"),
    ("the vocabulary emptied", setter(["vocabulary"], []), None,
     "vocabulary: the document empties it, and a ZX81 array has at least one row"),
    ("the object words emptied", setter(["object_words"], []), None,
     "object_words: the document empties it, and a ZX81 array has at least one row"),
    ("a newline in a line", setter(LINE_5040, ' PRINT "THE IRON\nDOOR"'), None,
     "messages[3].lines[0].text (line 5040): a control character, U+000A (a newline), at "
     "character 17: a line cannot hold one"),
    ("an empty line", setter(LINE_5040, ""), None,
     "messages[3].lines[0].text (line 5040): an empty line"),
    ("an unterminated string", setter(LINE_5040, ' PRINT "THE IRON DOOR'), None,
     "messages[3].lines[0].text (line 5040): a string that is not closed, at character 8"),
    ("an unbalanced bracket", setter(LINE_5040, ' PRINT ("THE IRON DOOR"'), None,
     "messages[3].lines[0].text (line 5040): a bracket that is not closed, at character 24"),
    ("a keyword where an expression is wanted", setter(LINE_5040, ' PRINT  PRINT "X"'), None,
     "messages[3].lines[0].text (line 5040): a keyword where the ZX81's editor wants an "
     "expression, at character 8"),
    ("a character the ZX81 lacks, named as typed", setter(LINE_5040, ' PRINT "CAFÉ"'), None,
     'messages[3].lines[0].text (line 5040): the ZX81 has no character "É"'),
    ("a lower-case letter past j", setter(["objects", 0, "text"], "A brass key"), None,
     'objects[0].text: the ZX81 has no character "r" (it has no lower-case letters)'),
    ("the document and the game the other way round", None, "swapped",
     "@ is not a JSON document: it starts with a ZX81 image"),
    ("a game that is a JSON document", None, "json game",
     "@ is a JSON document, not a ZX81 program"),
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
    if how == "swapped":
        args[1:3] = [game, doc_path]
        message = message.replace("@", game)
    elif how == "json game":
        args[2] = doc_path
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
    said = re.sub(r"^.*?: line \d+, column \d+: ", "", err) if message.startswith("~") else err
    if status != 1 or not said.startswith(message.lstrip("~")) or err.count("\n") != 1:
        faults.append("%s: status %d, %r (wanted %r)" % (name, status, err, message))
    if os.path.exists(new) or (open(doc_path, "rb").read(), open(game, "rb").read()) != before:
        faults.append("%s: a file was written" % name)


def emptied_objects(exe, examples, folder):
    """Emptied, the objects keep a row past the object count O, now 0,
    which the game does not read, as a ZX81 array has at least one row; and
    the new game lists."""
    demo = os.path.join(examples, "demo.p")
    doc = json.loads(run(exe, ["--json", demo])[1])
    doc["objects"] = []
    doc["start_positions"] = []
    doc_path, new = os.path.join(folder, "emptied.json"), os.path.join(folder, "emptied.p")
    with open(doc_path, "w", encoding="utf-8") as f:
        json.dump(doc, f)
    status, _, err = run(exe, ["--apply", doc_path, demo, "-o", new])
    if status != 0:
        faults.append("emptied objects: status %d, %s" % (status, err))
        return
    variables = run(exe, ["--vars", new])[1]
    for shown in ["number       O = 0\n", "O$(1, 21)\n", 'O$(1) = "A BRASS KEY          "\n',
                  "number array Q(1)\n"]:
        if shown not in variables:
            faults.append("emptied objects: no %r in the variables" % shown)
    if run(exe, [new])[0] != 0:
        faults.append("emptied objects: the new game does not list")


def main():
    global TOWER_EXPORT
    exe, examples = sys.argv[1], sys.argv[2]
    TOWER_EXPORT = run(exe, ["--json", os.path.join(examples, "tower.p")])[1]
    with tempfile.TemporaryDirectory() as folder:
        for case in EDITS:
            check_edit(exe, examples, folder, case)
        for case in BASIC_EDITS:
            check_edit(exe, examples, folder, case, "--basic")
        exit_and_word_edits(exe, examples, folder)
        emptied_objects(exe, examples, folder)
        for case in REFUSALS:
            check_refusal(exe, examples, folder, case)
    for f in faults:
        print(f)
    print("%d edits, %d refusals, %d faults" % (len(EDITS), len(REFUSALS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
