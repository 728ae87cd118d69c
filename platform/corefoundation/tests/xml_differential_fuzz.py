"""A differential fuzz of the XML property-list reader against XML itself.

usage: xml_differential_fuzz.py <plist_tool>

Unit states in XML, some dressed so that a reader which ends markup at the first '>' or "?>",
or honours quotes where XML gives them none, would take another value for theirs, are
mutated with a fixed seed: markup delimiters, quotes, document types, comments, processing
instructions and stretches of the document itself inserted, bytes changed and cut. Every
document our reader accepts must be well-formed XML holding exactly one property list (no
key twice in a dictionary, every number one a 64-bit integer or a double holds, data in
base64), and that list must be the one our reader gives: the independent reading is Python's
expat, a conforming XML parser. Our reader may refuse what XML would read; it may never read
a value other than XML's, nor accept what XML cannot read as one value.
"""

import base64
import binascii
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import xml.parsers.expat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plistlib_check import canonical  # noqa: E402  (the typed form plist_tool prints)

MUTANTS_PER_SEED = 500
XML_SPACE = " \t\r\n"


class NoSingleValue(Exception):
    pass


def text_of(children):
    return "".join(c for c in children if isinstance(c, str))


def elements_of(children):
    return [c for c in children if not isinstance(c, str)]


def value_of(node, top):
    name, children = node
    elements = elements_of(children)
    text = text_of(children)
    if name == "plist" and top:
        if len(elements) != 1 or text.strip(XML_SPACE):
            raise NoSingleValue("a plist holds one value")
        return value_of(elements[0], False)
    if name in ("array", "dict"):
        if text.strip(XML_SPACE):
            raise NoSingleValue("text in a container")
        if name == "array":
            return [value_of(e, False) for e in elements]
        if len(elements) % 2:
            raise NoSingleValue("a key without a value")
        result = {}
        for key, value in zip(elements[::2], elements[1::2]):
            if key[0] != "key" or elements_of(key[1]):
                raise NoSingleValue("not a key")
            k = text_of(key[1])
            if k in result:
                raise NoSingleValue("a key twice")
            result[k] = value_of(value, False)
        return result
    if elements:
        raise NoSingleValue("an element inside a value")
    if name == "string":
        return text
    bare = text.strip(XML_SPACE)
    if name == "integer":
        match = re.fullmatch(r"([+-]?)(0[xX][0-9a-fA-F]+|[0-9]+)", bare)
        if not match:
            raise NoSingleValue("not an integer")
        digits = match.group(2)
        number = int(digits[2:], 16) if digits[1:2] in ("x", "X") else int(digits)
        number = -number if match.group(1) == "-" else number
        if not -2**63 <= number < 2**63:
            raise NoSingleValue("an integer out of range")
        return number
    if name == "real":
        try:
            return float(bare)
        except ValueError:
            raise NoSingleValue("not a real")
    if name == "data":
        try:
            return base64.b64decode("".join(c for c in text if c not in XML_SPACE), validate=True)
        except binascii.Error:
            raise NoSingleValue("not base64")
    if name in ("true", "false"):
        if bare:
            raise NoSingleValue("text in a boolean")
        return name == "true"
    raise NoSingleValue("<%s>" % name)


def xml_reading(raw):
    """The canonical form of the one property list XML reads in raw, or None."""
    parser = xml.parsers.expat.ParserCreate()
    document = ["", []]
    stack = [document]

    def start(name, attributes):
        node = [name, []]
        stack[-1][1].append(node)
        stack.append(node)

    def end(name):
        stack.pop()

    def characters(data):
        stack[-1][1].append(data)

    def declaration(*arguments):
        raise NoSingleValue("an entity declared")

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = characters
    parser.EntityDeclHandler = declaration
    try:
        # White space before the XML declaration, which XML does not allow, is let pass by
        # our reader, as it always has been.
        parser.Parse(raw.lstrip(XML_SPACE.encode()), True)
        return canonical(value_of(elements_of(document[1])[0], True))
    except (xml.parsers.expat.ExpatError, LookupError, NoSingleValue):
        return None  # LookupError: an encoding expat does not know


def state(data, name="Loud Gain"):
    """A Tolvar state's dictionary, its data entries given as blobs of (ID, value) pairs."""
    entries = ""
    for pairs in data:
        blob = struct.pack(">III", 0, 0, len(pairs))
        for parameter, value in pairs:
            blob += struct.pack(">If", parameter, value)
        entries += "<key>data</key><data>%s</data>\n" % base64.b64encode(blob).decode()
    return ("<dict>\n%s<key>manufacturer</key><integer>1266052207</integer>\n"
            "<key>name</key><string>%s</string>\n"
            "<key>subtype</key><integer>1416588406</integer>\n"
            "<key>type</key><integer>1635083896</integer>\n"
            "<key>version</key><integer>0</integer>\n</dict>" % (entries, name))


PLAIN_PROLOG = ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC '
                '"-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n')

# Each holds a value where XML puts it and a second one, where XML reads no value, for a reader
# that ends markup at the first '>' or "?>" or honours quotes where XML does not.
DISGUISES = [
    lambda value, hidden: ('<?xml version="1.0" encoding="UTF-8"?>\n'
                           '<!DOCTYPE plist SYSTEM "x><!--">\n<plist version="1.0">%s</plist>\n'
                           '<?x --><plist>%s</plist><!--?><!-- -->\n' % (value, hidden)),
    lambda value, hidden: '<?pi "?><plist>%s</plist><!-- <?x "?><plist>%s</plist> -->' % (
        value, hidden),
    lambda value, hidden: "<plist a='\"'>%s</plist><!-- \"><plist>%s</plist> -->" % (
        value, hidden),
    lambda value, hidden: ("<!DOCTYPE plist SYSTEM 'a>b' [<!-- ]> --><?pi ]> \"?>]>"
                           "<plist>%s</plist><!-- %s -->" % (value, hidden)),
]

SOUND = state([[(0, 4.0), (1, -6.0)]])
FAULTS = [
    state([[(0, 4.0)], [(0, 1.0)]]),
    SOUND.replace("<integer>0</integer>", "<integer></integer>"),
    SOUND.replace("<integer>0</integer>", "<integer>18446744073709551616</integer>"),
    SOUND.replace("Loud Gain", "Loud&#1;Gain"),
]

SEEDS = [PLAIN_PROLOG + '<plist version="1.0">\n' + SOUND + "\n</plist>\n"]
# References, a CDATA section and a comment in the name; the data in lines, as writers wrap it.
SEEDS.append(PLAIN_PROLOG + "<plist>" + SOUND.replace(
    "Loud Gain", "Warm &amp; <![CDATA[<Body>]]><!-- \" -->&#x2212;3&#9;dB").replace(
    "<data>", "<data>\n\t") + "</plist>")
SEEDS += [disguise(SOUND, state([[(0, 2.0)]], "Decoy")) for disguise in DISGUISES]

INSERTIONS = [b'<!DOCTYPE plist SYSTEM "x><!--">', b"<!DOCTYPE plist [", b"]>", b'"', b"'",
              b">", b"<", b"<!--", b"-->", b"<?", b"?>", b'<?pi "?>', b"<?xml ", b"[", b"]",
              b"<![CDATA[", b"]]>", b"<plist>", b"</plist>", b"<dict>", b"</dict>",
              b"<key>data</key>", b"<data>AAAAAAAAAAAAAAABAAAAAECAAAA=</data>",
              b"<integer></integer>", b"<integer>18446744073709551616</integer>", b"&#1;",
              b"&amp;", b"&", b";", b"=", b"/", b" ", b"\n", b" a='\"'", b' a=">"', b"SYSTEM ",
              b"PUBLIC ", b"<!ENTITY a 'b'>", b"\xc3", b"\xef\xbf\xbe"]


def mutate(document, rng):
    for _ in range(rng.randint(1, 3)):
        at = rng.randrange(len(document) + 1)
        stroke = rng.randrange(5)
        if stroke == 0:
            document = document[:at] + rng.choice(INSERTIONS) + document[at:]
        elif stroke == 1 and at < len(document):
            document = document[:at] + bytes([rng.choice(b"<>\"'!?-[]/&;= x")]) + document[at + 1:]
        elif stroke == 2:
            document = document[:at] + document[at + rng.randint(1, 8):]
        elif stroke == 3:
            # A stretch from one markup to another, copied before some markup: whole entries,
            # elements and declarations come twice, or inside one another.
            starts = [m.start() for m in re.finditer(b"<", document)]
            if len(starts) >= 2:
                begin, end = sorted(rng.sample(starts, 2))
                to = rng.choice(starts)
                document = document[:to] + document[begin:end] + document[to:]
        else:
            document = document[:at] + bytes([rng.randrange(256)]) + document[at:]
    return document


def main():
    tool = sys.argv[1]
    rng = random.Random(20250611)
    # Each document with the seed it was made from (or None) and whether it is that seed.
    documents = []
    for value in FAULTS:
        for disguise in DISGUISES:
            documents.append((None, False, disguise(value, SOUND).encode()))
            documents.append((None, False, disguise(SOUND, value).encode()))
    for number, seed in enumerate(SEEDS):
        documents.append((number, True, seed.encode()))
        for _ in range(MUTANTS_PER_SEED):
            documents.append((number, False, mutate(seed.encode(), rng)))

    with tempfile.NamedTemporaryFile(suffix=".documents", delete=False) as f:
        for _, _, document in documents:
            f.write(b"%d\n" % len(document) + document)
        path = f.name
    try:
        result = subprocess.run([tool, "dump-each", path], capture_output=True, text=True)
    finally:
        os.remove(path)
    ours = result.stdout.splitlines()
    if result.returncode != 0 or len(ours) != len(documents):
        print("plist_tool dump-each failed (%d): %s" % (result.returncode, result.stderr))
        return 1

    failures = []
    accepted = [0] * len(SEEDS)
    for (seed, original, document), read in zip(documents, ours):
        if read == "refused":
            if original:
                failures.append("seed %d refused" % seed)
            continue
        if seed is not None and not original:
            accepted[seed] += 1
        truth = xml_reading(document)
        if read != truth:
            failures.append("%r\n  XML: %s\n  ours: %s" % (document, truth or "no single value",
                                                           read))
    # Mutants that leave a state whole show the reader's side of the comparison at work.
    failures += ["no mutant of seed %d accepted" % n
                 for n, count in enumerate(accepted) if count == 0]
    for failure in failures[:10]:
        print("FAIL", failure)
    print("%d documents, %d accepted, %d failure(s)" % (len(documents), sum(
        1 for read in ours if read != "refused"), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
