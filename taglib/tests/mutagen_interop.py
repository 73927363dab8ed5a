#!/usr/bin/python3
"""Saves other writers' ID3v2.3 tags through the tag library and has mutagen judge the result.

mutagen writes a set of varied tags (pictures, lyrics, several comments in several languages,
user texts, private and object frames, padding, an ID3v1 block), some of them then given the
header flags other taggers set (unsynchronisation, true or not; an extended header, there or
not). Each file is saved by ormlet_tag2_save once with the record as read and once with
changed slots. mutagen lists the frames before and after: none may be lost, changed or moved
into another frame, except the one frame a changed slot was read from. A file the library
refuses must keep every byte.

    mutagen_interop.py PATH_OF_ormlet_tag2_save
"""

import os
import subprocess
import sys
import tempfile

from mutagen.id3 import (APIC, COMM, GEOB, ID3, PRIV, TALB, TCOM, TCON, TCOP, TDRC, TENC,
                         TIT2, TLEN, TOPE, TPE1, TRCK, TXXX, USLT, WOAR, WXXX, POPM)

SLOT_IDS = ["TRCK", "TENC", "WXXX", "TCOP", "TOPE", "TCOM", "TCON", "COMM", "TYER", "TALB",
            "TPE1", "TIT2"]
TRACK, URL, GENRE, COMMENT, ALBUM, TITLE = 0, 2, 6, 7, 9, 11

# Audio-like bytes with a frame header in front; no "TAG" at the end.
AUDIO = b"\xff\xfb\x90\x64" + bytes((i * 37 + 11) % 251 for i in range(20000))

# Picture bytes holding the pairs unsynchronisation exists for (FF E0 and more, FF 00).
PICTURE = b"\x89PNG\r\n\x1a\n" + b"\xff\xe2\xff\x00\xff\xff\x00\xfe" * 300 + b"\xff\xd8"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def rich_frames():
    return [
        TIT2(encoding=0, text=["Title"]),
        TPE1(encoding=1, text=["Zimn\u00e1 piese\u0148 \u010d. 1"]),
        TALB(encoding=3, text=["Album"]),
        TRCK(encoding=0, text=["3/12"]),
        TDRC(encoding=0, text=["2001"]),
        TCON(encoding=0, text=["(17)Rock"]),
        TCOM(encoding=0, text=["Composer"]),
        TENC(encoding=0, text=["Encoder 1.0"]),
        TCOP(encoding=0, text=["2001 Someone"]),
        TOPE(encoding=0, text=["Original"]),
        TLEN(encoding=0, text=["199000"]),
        WXXX(encoding=0, desc="", url="http://home.example/"),
        WXXX(encoding=1, desc="shop", url="http://shop.example/"),
        WOAR(url="http://artist.example/"),
        COMM(encoding=0, lang="eng", desc="", text=["In English"]),
        COMM(encoding=1, lang="slk", desc="", text=["Po slovensky \u010d"]),
        COMM(encoding=0, lang="eng", desc="iTunNORM", text=[" 000001 000002"]),
        COMM(encoding=1, lang="deu", desc="Beschreibung", text=["Etwas"]),
        TXXX(encoding=0, desc="REPLAYGAIN_TRACK_GAIN", text=["-6.5 dB"]),
        TXXX(encoding=1, desc="MusicBrainz Album Id", text=["abc-def"]),
        PRIV(owner="WM/MediaClassPrimaryID", data=b"\xbc}`\xd1#\xe3\xe2K\x86\xa1H\xa4*(D\x1e"),
        PRIV(owner="AverageLevel", data=b"\x00\x00\x10\x00"),
        GEOB(encoding=0, mime="application/octet-stream", filename="x.bin", desc="blob",
             data=b"\x00\x01\x02\xff\xe0"),
        USLT(encoding=1, lang="eng", desc="", text="la la\nla"),
        POPM(email="someone@example.com", rating=196, count=3),
        APIC(encoding=0, mime="image/png", type=3, desc="", data=PICTURE),
        APIC(encoding=0, mime="image/jpeg", type=4, desc="back", data=b"\xff\xd8\xff\xe0" * 50),
    ]


def write_mutagen(path, frames, padding=None, v1=0):
    with open(path, "wb") as f:
        f.write(AUDIO)
    tags = ID3()
    for frame in frames:
        tags.add(frame)
    kwargs = {"v2_version": 3, "v1": v1}
    if padding is not None:
        kwargs["padding"] = lambda info: padding
    tags.save(path, **kwargs)


def split_tag(data):
    size = 0
    for b in data[6:10]:
        size = size << 7 | (b & 0x7F)
    return data[:10], data[10:10 + size], data[10 + size:]


def join_tag(header, body, rest, flags):
    size = len(body)
    synchsafe = bytes((size >> s) & 0x7F for s in (21, 14, 7, 0))
    return header[:5] + bytes([flags]) + synchsafe + body + rest


def unsynchronise(body):
    out = bytearray()
    for i, b in enumerate(body):
        out.append(b)
        if b == 0xFF and (i + 1 == len(body) or body[i + 1] >= 0xE0 or body[i + 1] == 0):
            out.append(0)
    return bytes(out)


def rewrite(path, change):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(change(*split_tag(data)))


def run_tool(tool, path, changes=()):
    # The slots' texts go as their CP1250 bytes, written here as Latin-1 escapes.
    args = [os.fsencode(tool), os.fsencode(path)] + \
        [b"%d=%s" % (slot, text.encode("latin-1")) for slot, text in changes]
    out = subprocess.run(args, check=True, capture_output=True, timeout=60).stdout.decode()
    lines = out.split("\n")
    read, saved = (int(x) for x in lines[0].split())
    slots = [bytes.fromhex(line).decode("cp1250") for line in lines[1:13]]
    return read, saved, slots


def frames_of(path):
    """The frames mutagen reads, by their key: {key: repr}."""
    return {key: repr(frame) for key, frame in ID3(path).items()}


def is_empty_slot_frame(frame):
    if frame.FrameID not in SLOT_IDS:
        return False
    if frame.FrameID == "WXXX":
        return frame.url == ""
    return all(t == "" for t in frame.text)


def filling_key(before_tags, frame_id, slot_text):
    """The key of the frame a comment or URL slot was read from: the one whose text it holds."""
    for key, frame in before_tags.items():
        if frame.FrameID != frame_id:
            continue
        if frame_id == "COMM" and frame.desc == "" and frame.text and \
                frame.text[0].encode("cp1250", "replace").decode("cp1250") == slot_text:
            return key
        if frame_id == "WXXX" and frame.url == slot_text:
            return key
    return None


def audio_after_tag(path):
    with open(path, "rb") as f:
        return split_tag(f.read())[2]


def save_and_compare(tool, name, path, changes):
    before_bytes = open(path, "rb").read()
    before_tags = ID3(path)
    before = frames_of(path)
    read, saved, slots = run_tool(tool, path, changes)
    label = "%s (%s)" % (name, "changed" if changes else "unchanged")
    if not check(read == 0, "%s: GetTAG2 gave %d" % (label, read)):
        return
    if saved == 4:
        check(open(path, "rb").read() == before_bytes, "%s: a refused save changed bytes" % label)
        failures.append("%s: save refused" % label)
        return
    if not check(saved == 0, "%s: SetTAG2 gave %d" % (label, saved)):
        return
    after_tags = ID3(path)
    after = frames_of(path)
    check(audio_after_tag(path) == split_tag(before_bytes)[2],
          "%s: the bytes after the tag changed" % label)

    changed_ids = {SLOT_IDS[slot] for slot, _ in changes}
    replaced = {}
    for slot, text in changes:
        frame_id = SLOT_IDS[slot]
        if frame_id in ("COMM", "WXXX"):
            key = filling_key(before_tags, frame_id, slots[slot])
            if key is not None:
                replaced[key] = text
        else:
            replaced[frame_id] = text
    for key, value in before.items():
        if key in replaced:
            frame = after_tags.get(key)
            if check(frame is not None, "%s: %s is gone" % (label, key)):
                got = frame.url if frame.FrameID == "WXXX" else str(frame.text[0])
                check(got == replaced[key].encode("latin-1").decode("cp1250"),
                      "%s: %s reads %r" % (label, key, got))
            continue
        if frame_id_of(key) in changed_ids and frame_id_of(key) not in ("COMM", "WXXX"):
            continue
        check(after.get(key) == value,
              "%s: %s was %s, is %s" % (label, key, value, after.get(key)))
    for key in after.keys() - before.keys():
        frame = after_tags[key]
        new_text = {SLOT_IDS[slot]: text for slot, text in changes}.get(frame.FrameID)
        ok = is_empty_slot_frame(frame) or new_text is not None
        check(ok, "%s: new frame %s" % (label, after[key]))


def frame_id_of(key):
    return key.split(":")[0]


def main():
    tool = sys.argv[1]
    changes = [(TITLE, "New title"), (COMMENT, "Changed comment"),
               (URL, "http://changed.example/"), (ALBUM, "Album \xe8"), (GENRE, "Jazz"),
               (TRACK, "5")]
    with tempfile.TemporaryDirectory() as folder:
        fixtures = []

        def fixture(name, frames, padding=None, v1=0, change=None):
            path = os.path.join(folder, name + ".mp3")
            write_mutagen(path, frames, padding, v1)
            if change:
                rewrite(path, change)
            fixtures.append((name, path))

        rich = rich_frames()
        fixture("rich", rich)
        fixture("minimal", [TIT2(encoding=0, text=["Only a title"])], padding=0)
        fixture("big", rich + [APIC(encoding=0, mime="image/png", type=0, desc="huge",
                                    data=PICTURE * 60)], padding=8000, v1=2)
        fixture("wide", [TIT2(encoding=1, text=["\u65e5\u672c x"]),
                         COMM(encoding=1, lang="jpn", desc="", text=["\u65e5\u672c"]),
                         COMM(encoding=0, lang="eng", desc="", text=["last"])])
        fixture("no comment", [t for t in rich if t.FrameID not in ("COMM", "WXXX")])
        fixture("unsynchronised", rich,
                change=lambda h, body, rest: join_tag(h, unsynchronise(body), rest, 0x80))
        fixture("unsynchronised flag, sizes counted before", rich,
                change=lambda h, body, rest: join_tag(h, body, rest, 0x80))
        fixture("extended header flag, no extended header", rich,
                change=lambda h, body, rest: join_tag(h, body, rest, 0x40))
        fixture("extended header", rich,
                change=lambda h, body, rest: join_tag(h, bytes([0, 0, 0, 6, 0, 0, 0, 0, 0, 0])
                                                      + body, rest, 0x40))
        # 12 bytes after its size field: flags, padding size, a CRC and two bytes more.
        fixture("extended header of another size", rich,
                change=lambda h, body, rest: join_tag(
                    h, bytes([0, 0, 0, 12, 0x80, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0, 0])
                    + body, rest, 0x40))

        for name, path in fixtures:
            for run in ((), changes):
                copy = path + (".changed" if run else ".same")
                with open(path, "rb") as src, open(copy, "wb") as dst:
                    dst.write(src.read())
                save_and_compare(tool, name, copy, run)
            # A second save of what the first wrote changes nothing.
            saved = open(copy, "rb").read()
            check(run_tool(tool, copy)[1] == 0 and open(copy, "rb").read() == saved,
                  "%s: a second save changed bytes" % name)

        # A frame whose size runs past the tag's end: the save is refused, every byte kept.
        path = os.path.join(folder, "broken.mp3")
        write_mutagen(path, rich, padding=0)
        data = bytearray(open(path, "rb").read())
        at = data.index(b"TPE1")
        data[at + 4:at + 8] = (0x7FFFFF).to_bytes(4, "big")
        open(path, "wb").write(bytes(data))
        for run in ((), changes):
            read, saved, _ = run_tool(tool, path, run)
            check(saved == 4 and open(path, "rb").read() == bytes(data),
                  "broken: save gave %d or changed bytes" % saved)

    for failure in failures:
        print("FAIL:", failure)
    print("%d fixtures, %d failures" % (len(fixtures) + 1, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
