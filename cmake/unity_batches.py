#!/usr/bin/env python3
"""Groups each target's sources into unity batches (cmake/LumoUnity.cmake runs this at configure time).

Input (argv[1]): lines "target<TAB>batch folder<TAB>source;source;..." with sources relative to the
source tree (argv[2]). Output (argv[3]): a CMake file setting LUMO_UNITY_<target> to the batch files
and LUMO_ALONE_<target> to the sources compiled on their own. Batch files are written only when
their text changes, so an unchanged batch is not compiled again.

Two sources share a batch only if they can: no name of file scope (in an anonymous namespace,
static, a namespace-scope constant or alias, a using-declaration) is defined in both. A source that
leaves a macro defined (its own, or X11's) changes the sources after it: it goes last in its batch.
The headers beside a source (a test's fixture) count as part of it. A
source that defines a macro before its first include (a setting of a header it includes) is
compiled on its own.
"""

import functools
import hashlib
import json
import os
import re
import sys
import tempfile
import time
from pathlib import Path

BATCH_SIZE = int(sys.argv[4]) if len(sys.argv) > 4 else 8

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
# A line's directive and the name after it (spaces, not line ends, around them).
DIRECTIVE = re.compile(r"^[^\S\n]*#[^\S\n]*(define|undef|include)[^\S\n]*(\w*)", re.M)
DIRECTIVE_LINE = re.compile(r"^[^\S\n]*#[^\n]*\n?", re.M)  # a preprocessor line, for the scopes' walk
MACRO_CALL = re.compile(r"^[A-Z][A-Z0-9_]*$")  # TEST_F(...) { ... } and the like
KEYWORDS = {"const", "constexpr", "static", "inline", "struct", "class", "enum", "union", "using",
            "typename", "template", "unsigned", "signed", "long", "short", "int", "char", "bool",
            "float", "double", "void", "auto", "operator", "noexcept", "override", "final",
            "volatile", "thread_local", "extern", "std", "size_t", "return", "if", "for", "while"}


def strip(text):
    text = COMMENT.sub(" ", text)
    return STRING.sub('""', text)


def declared_name(statement):
    """The name a namespace-scope declaration introduces (function, variable, type or alias)."""
    s = re.sub(r"<[^<>;{}]*>", " ", statement)  # template arguments, one level at a time
    s = re.sub(r"<[^<>;{}]*>", " ", s)
    s = re.sub(r"\[\[[^\]]*\]\]", " ", s)
    m = re.match(r"\s*(?:template\s*)?using\s+(\w+)\s*=", s)
    if m:
        return m.group(1)
    m = re.match(r"\s*(?:typedef\b.*?)(\w+)\s*(?:\[[^\]]*\])?\s*$", s, re.S)
    if m and s.lstrip().startswith("typedef"):
        return m.group(1)
    m = re.match(r"\s*(?:\w+\s+)*(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", s)
    if m and not re.search(r"\)\s*$", s):
        return m.group(1)
    if re.match(r"\s*using\s+namespace\b", s):
        return None  # a using-directive declares no name
    m = re.search(r"(\w+)\s*\(", s)  # a function: the name before the first parenthesis
    if m and m.group(1) not in KEYWORDS:
        head = s[:m.start()]
        if "=" not in head:
            # "const Map& Widget::GetAttributesMap() const": a member's definition, no new name.
            return None if head.rstrip().endswith("::") else m.group(1)
    m = re.match(r"([^=({\[]*?)(\w+)\s*(?:\[[^\]]*\])?\s*(?:=|\{|;|$)", s, re.S)
    if m and m.group(2) not in KEYWORDS:
        # "const int Widget::kLimit = 4": a static member's definition.
        return None if m.group(1).rstrip().endswith("::") else m.group(2)
    return None


UNSCOPED_ENUM = re.compile(r"(?:typedef\s+)?enum(?:\s+\w+)?(?:\s*:\s*[\w:\s]+)?$")


def split_top_level(statement):
    """The parts of a text between the commas outside brackets."""
    parts, depth, part = [], 0, ""
    for c in statement:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth = max(0, depth - 1)
        elif c == "," and depth == 0:
            parts.append(part)
            part = ""
            continue
        part += c
    parts.append(part)
    return parts


def enumerators(body):
    """The names an enum's body declares ("kA = 1 << 2, kB, kC = kB + 1")."""
    found = []
    for part in split_top_level(body):
        m = re.match(r"\s*(\w+)", part)
        if m:
            found.append(m.group(1))
    return found


def later_declarators(statement):
    """The names declared after the first in a declaration of several ("int a = 1, b = 2"): the
    parts after each comma outside brackets."""
    found = []
    for later in split_top_level(statement)[1:]:
        m = re.match(r"\s*[*&]*\s*(\w+)\s*(?:\[[^\]]*\])?\s*(?:=|\{|$)", later, re.S)
        if m and m.group(1) not in KEYWORDS:
            found.append(m.group(1))
    return found


@functools.lru_cache(maxsize=None)  # a source of several targets, read once
def scan(path, root):
    """(file-scope names, leaves settings for the sources after it, must be alone), with what the
    headers beside it (quoted includes of its own folder, like a test's fixture) declare."""
    names, leaky, alone, _ = scan_file(path)
    names = dict(names)
    for header in re.findall(r'^\s*#\s*include\s*"([^"]+)"', path.read_text(errors="replace"), re.M):
        local = path.parent / header
        from_top = False
        if not local.is_file():
            # A header of the source's own folder named from the top of the tree: its file-scope
            # names count (its macros are seen by every source including it, as they would be alone).
            local = root / header
            from_top = True
            if resolved(local.parent) != resolved(path.parent):
                continue
        if local.is_file() and local.suffix in (".h", ".hpp"):
            header_names, header_leaky, _, spaces = scan_file(local)
            if from_top:
                header_leaky = False
            # Two sources that include the same header see one declaration, not two; a
            # using-declaration or alias of the header is compared by its text, as a source's own.
            for name, text in header_names.items():
                names.setdefault(name, text if text is not None else
                                 f"header {resolved(local)} in {spaces[name]}")
            leaky = leaky or header_leaky
    return names, leaky, alone


@functools.lru_cache(maxsize=None)  # the same folders and headers, met by many sources
def resolved(path):
    return Path(os.path.realpath(path))


def scan_file(path):
    return _scan_file(resolved(path))


# What earlier runs found in each file, by a digest of its text (the user's cache, shared by
# every clone and build folder, each of which configures the same sources): the scan below is
# most of this script's time. The findings of another version of this script are not taken, and
# those no run has read for KEPT_DAYS go.
SCANNED_FILE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "lumo" / "unity-scans.json"
SCANNER = hashlib.sha256(Path(__file__).read_bytes()).hexdigest()
KEPT_DAYS = 30
TODAY = int(time.time() // 86400)
scanned = {}  # digest -> [the findings of scan_text..., the day it was last read]
scanned_changed = False


def read_scanned():
    global scanned
    try:
        kept = json.loads(SCANNED_FILE.read_text())
        if kept.get("scanner") == SCANNER:
            scanned = kept["files"]
    except (OSError, ValueError, KeyError, AttributeError):
        pass


def write_scanned():
    """Written beside it and renamed: a configure beside this one reads the old file or the new."""
    if not scanned_changed:
        return
    kept = {key: found for key, found in scanned.items() if found[-1] > TODAY - KEPT_DAYS}
    try:
        SCANNED_FILE.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.NamedTemporaryFile("w", dir=SCANNED_FILE.parent, prefix=SCANNED_FILE.name,
                                         delete=False) as out:
            json.dump({"scanner": SCANNER, "files": kept}, out)
        os.replace(out.name, SCANNED_FILE)
    except OSError:
        pass


@functools.lru_cache(maxsize=None)  # a header beside many sources (a fixture), read once
def _scan_file(path):
    global scanned_changed
    raw = path.read_text(errors="replace")
    key = hashlib.sha256(raw.encode(errors="surrogatepass")).hexdigest()
    found = scanned.get(key)
    if found is None:
        found = scanned[key] = list(scan_text(raw)) + [TODAY]
        scanned_changed = True
    elif found[-1] != TODAY:
        found[-1] = TODAY
        scanned_changed = True
    return tuple(found[:-1])


def scan_text(raw):
    text = strip(raw)
    names = {}  # name -> the declaration's text for aliases and using-declarations, else None
    leaky = False
    alone = False
    defines, undefs = set(), set()
    seen_include = False
    for m in DIRECTIVE.finditer(text):
        if m.group(1) == "include":
            seen_include = True
        elif m.group(1) == "define":
            if not seen_include:
                alone = True
            defines.add(m.group(2))
        else:
            undefs.add(m.group(2))
    # Macros left defined, X11's among them (KeyPress, None, Status...), change what follows.
    if defines - undefs or re.search(r"^\s*#\s*include\s*<X11/", text, re.M):
        leaky = True
    text = DIRECTIVE_LINE.sub("", text)

    # Walk the braces: a stack of scopes, each "ns" (named namespace), "anon", or "other", and
    # the named namespace each name is declared in ("Corvane::Lumo"; unnamed ones not counted).
    stack = []
    namespaces = []
    spaces = {}

    def note(name, text=None):
        names[name] = text
        spaces[name] = "::".join(n for n in namespaces if n)
    # Each brace or semicolon, with the text since the one before it (a statement or a scope's
    # head). Inside a scope of another kind (a function's body, a class) nothing declares a name
    # of file scope, nor opens a namespace: only its braces are counted there.
    others = 0  # open scopes of the kind "other"
    last = -1
    for delimiter in re.finditer(r"[{};]", text):
        i = delimiter.start()
        c = delimiter.group()
        if others:
            last = i
            if c == "{":
                stack.append("other")
                namespaces.append("")
                others += 1
            elif c == "}":
                stack.pop()
                namespaces.pop()
                others -= 1
            continue
        statement = text[last + 1:i]
        last = i
        if c == "{":
            head = statement.strip()
            kind = "other"
            space = ""
            if re.fullmatch(r"(inline\s+)?namespace", head):
                kind = "anon"
            elif re.fullmatch(r"(inline\s+)?namespace\s+[\w:]+", head):
                kind = "ns"
                space = head.split()[-1]
            elif re.fullmatch(r'extern\s+""', head):
                kind = "ns"
            if kind == "other":
                others += 1
                in_anon = "anon" in stack
                internal = re.match(r"\s*(?:template\b[^{]*?)?(static|constexpr|const)\b", head) is not None
                if internal and not re.match(r"\s*(?:template\b[^{]*?)?static\b", head) and \
                        re.search(r"\)\s*(?:const\s*)?(?:noexcept\s*)?$", head):
                    # "const char* Name(int inModel) {": a function returning a const type has
                    # external linkage like any other.
                    internal = False
                if (in_anon or internal) and head:
                    name = declared_name(head)
                    if name and not MACRO_CALL.match(name):
                        note(name)
                if in_anon and UNSCOPED_ENUM.match(head):
                    # "enum { kA, kB }" and "enum Own { kA }": the enumerators are names of the
                    # scope around the enum, like the enum's own name.
                    for name in enumerators(text[i + 1:text.find("}", i)]):
                        note(name)
            stack.append(kind)
            namespaces.append(space)
        elif c == "}":
            if stack:
                stack.pop()
                namespaces.pop()
        elif c == ";":
            head = statement.strip()
            if head:
                # A using-declaration ("using A::B;") and a namespace alias ("namespace fs =
                # std::filesystem;") may be repeated in one unit (same_declaration says when).
                repeatable = re.match(r"using\s+[\w:]*::(\w+)$|namespace\s+(\w+)\s*=", head)
                if repeatable:
                    note(repeatable.group(1) or repeatable.group(2), " ".join(head.split()))
                    continue
                in_anon = "anon" in stack
                internal = re.match(r"\s*(?:template\b.*?)?(static|constexpr|const)\b", head) is not None
                alias = re.match(r"(?:template\b.*?)?using\s+\w+\s*=", head) is not None
                if in_anon or internal or alias:
                    name = declared_name(head)
                    if name and not MACRO_CALL.match(name):
                        # The same alias twice is allowed; anything else of one name clashes.
                        note(name, " ".join(head.split()) if alias else None)
                    if not alias:
                        # "constexpr int kA = 1, kB = 2;" declares every name after a comma too.
                        for more in later_declarators(head):
                            if not MACRO_CALL.match(more):
                                note(more)
    return names, leaky, alone, spaces


def same_declaration(a, b):
    """Two aliases or using-declarations of one name that may share a unit: the same text, or
    using-declarations of one entity named from two depths ("using A::B::C;", "using B::C;"); a
    using-declaration of a header's name ("using dsp::kMapLinear;", the header's kMapLinear in
    Corvane::dsp), or two headers' names in namespaces neither of which holds the other
    ("SourceKind::kPresetLoad", "ParamChangeSource::kPresetLoad": a use of one cannot come to mean
    the other)."""
    if a == b:
        return True
    in_header = re.compile(r"header .* in (.*)$")
    ha, hb = in_header.match(a), in_header.match(b)
    if ha and hb:
        sa, sb = ha.group(1) + "::", hb.group(1) + "::"
        return not sa.startswith(sb) and not sb.startswith(sa)
    used = re.compile(r"using\s+(?:::)?([\w:]+)::\w+$")
    for h, u in ((ha, used.match(b)), (hb, used.match(a))):
        if h and u and ("::" + h.group(1)).endswith("::" + u.group(1)):
            return True
    qualified = re.compile(r"using\s+(?:::)?([\w:]+)$")
    ma, mb = qualified.match(a), qualified.match(b)
    if not ma or not mb:
        return False
    pa, pb = ma.group(1).split("::"), mb.group(1).split("::")
    shorter, longer = sorted((pa, pb), key=len)
    return longer[-len(shorter):] == shorter


def clash(a, b):
    return any(a[name] is None or text is None or not same_declaration(a[name], text)
               for name, text in b.items() if name in a)


def batch(sources, root):
    infos = {}
    alone = []
    for s in sources:
        names, leaky, must_be_alone = scan(root / s, root)
        if must_be_alone:
            alone.append(s)
        else:
            infos[s] = (names, leaky)
    count = len(infos)
    if count < 2:
        return [], alone + list(infos)
    target_batches = (count + BATCH_SIZE - 1) // BATCH_SIZE
    size = (count + target_batches - 1) // target_batches
    batches = []  # [names, files, closed]
    # The sources that leave macros defined come after the others, so that each closes a batch
    # already filled rather than one just begun.
    order = sorted(infos.items(), key=lambda item: item[1][1])
    for s, (names, leaky) in order:
        for b in batches:
            if not b[2] and len(b[1]) < size and not clash(b[0], names):
                break
        else:
            b = [{}, [], False]
            batches.append(b)
        b[0].update(names)
        b[1].append(s)
        if leaky:
            b[2] = True
    grouped = [b[1] for b in batches if len(b[1]) > 1]
    alone += [b[1][0] for b in batches if len(b[1]) == 1]
    return grouped, alone


def main():
    manifest, root, output = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    read_scanned()
    cmake = []
    for line in manifest.read_text().splitlines():
        if not line.strip():
            continue
        target, folder, sources = line.split("\t")
        grouped, alone = batch([s for s in sources.split(";") if s], root)
        files = []
        for index, group in enumerate(grouped, 1):
            path = Path(folder) / f"{target}_{index}.cpp"
            text = (f"// Made by the build (cmake/LumoUnity.cmake): one unit of {target}'s sources.\n"
                    "// The batches are made when CMake configures: after a redefinition error here, run\n"
                    "// cmake again, and the sources that clash go to different batches.\n"
                    + "".join(f'#include "{s}"\n' for s in group))
            path.parent.mkdir(parents=True, exist_ok=True)
            if not path.exists() or path.read_text() != text:
                path.write_text(text)
            files.append(path.as_posix())
        cmake.append(f'set(LUMO_UNITY_{target} "{";".join(files)}")')
        cmake.append(f'set(LUMO_ALONE_{target} "{";".join(alone)}")')
    text = "\n".join(cmake) + "\n"
    if not output.exists() or output.read_text() != text:
        output.write_text(text)
    write_scanned()


if __name__ == "__main__":
    main()
