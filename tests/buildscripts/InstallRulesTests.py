#!/usr/bin/env python3
"""The install rules (cmake/LumoInstall.cmake and the scripts it runs) on a small tree of their own:
a project that installs a bundle of a few files with them, configured and installed in a folder
under /tmp, as a user and as packagers start installs.

- Every install ends, wherever it is started: a relative prefix or DESTDIR, and ".." in them, are
  read in the folder the install was started in; every file, the VST2 link included, lies below
  DESTDIR, the link names the bundle's module, and the uninstall removes every file it wrote.
- An uninstall that cannot remove a file it lists fails, naming it, and keeps it recorded.
- As root, with the build belonging to a second user: root's install into that user's folder, also
  through a link, is refused before it writes anything; after root's install into a system folder,
  that user's own install and uninstall work, and the uninstall leaves root's install to root,
  failing as it says so; root's uninstall (`cmake -P build/uninstall.cmake`) removes every install
  of the build. After each of root's steps everything in the build folder is the user's, and the
  user builds there.
- Root's uninstall through the build tool in that user's build fails naming root's uninstall and
  removes nothing, and whatever the build tool made root's (its log made, or rewritten when it had
  grown, or the build regenerated) is the user's again.

usage: InstallRulesTests.py <source tree> <cmake>
"""

import os
import shutil
import subprocess
import sys
import tempfile

TIME_LIMIT_S = 120
SECOND_USER = 65534
MODULE = "Lumo V.vst3/Contents/x86_64-linux/Lumo V.so"
BUNDLE_FILES = [MODULE, "Lumo V.vst3/Contents/Resources/panel.xml", "Lumo V.vst3/Contents/preset/Init"]
PROJECT = """cmake_minimum_required(VERSION 3.25)
project(InstallRules NONE)
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_SOURCE_DIR}/cmake")
include(LumoInstall)
lumo_install_plugin("${CMAKE_CURRENT_SOURCE_DIR}/bundle/Lumo V.vst3")
add_custom_target(made ALL COMMAND "${CMAKE_COMMAND}" -E touch made)
"""


class Tree:
    """The project, its build and the build owner's home in a folder of their own."""

    def __init__(self, source, cmake, owner=None):
        self.cmake = cmake
        self.owner = owner
        self.top = tempfile.mkdtemp(prefix="lumo-install-rules.")
        os.chmod(self.top, 0o755)
        self.src = os.path.join(self.top, "src")
        self.build = os.path.join(self.top, "build")
        self.home = os.path.join(self.top, "home")
        os.makedirs(os.path.join(self.src, "cmake"))
        os.makedirs(self.home)
        for name in ("LumoInstall", "LumoInstallLayout", "LumoInstallOwners", "LumoInstallRecord", "LumoUninstall",
                     "LumoWriteIfChanged"):
            shutil.copy2(os.path.join(source, "cmake", name + ".cmake"), os.path.join(self.src, "cmake"))
        with open(os.path.join(self.src, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(PROJECT)
        for name in BUNDLE_FILES:
            path = os.path.join(self.src, "bundle", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(name)
        if owner is not None:
            for folder, dirs, files in os.walk(self.top):
                for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                    os.lchown(name, owner, owner)
        # Configured and built by its owner, as a build is before it is installed (the build tool's
        # own files are then the owner's).
        for arguments in ([cmake, "-G", "Ninja", "-S", self.src, "-B", self.build], [cmake, "--build", self.build]):
            result = self.run(arguments, self.top, user=owner)
            if result.returncode != 0:
                raise SystemExit("the small project does not build: " + result.stdout + result.stderr)

    def run(self, arguments, cwd, user=None, **environment):
        env = {k: v for k, v in os.environ.items() if k != "DESTDIR"}
        env.update(HOME=self.home if user == self.owner else os.environ.get("HOME", "/root"))
        env.update(environment)
        if user is not None:
            arguments = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + arguments
        try:
            return subprocess.run(arguments, cwd=cwd, env=env, capture_output=True, text=True, timeout=TIME_LIMIT_S,
                                  stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return subprocess.CompletedProcess(arguments, -1, "", "did not end within %d s" % TIME_LIMIT_S)

    def install(self, cwd, prefix=None, user=None, **environment):
        arguments = [self.cmake, "--install", self.build]
        if prefix is not None:
            arguments += ["--prefix", prefix]
        return self.run(arguments, cwd, user, **environment)

    def uninstall(self, user=None):
        return self.run([self.cmake, "--build", self.build, "--target", "uninstall"], self.top, user)

    def root_uninstall(self):
        """Root's, as the README gives it."""
        return self.run([self.cmake, "-P", os.path.join(self.build, "uninstall.cmake")], self.top)

    def not_the_owners(self):
        """What in the build folder belongs to another user than its owner."""
        found = files_below(self.build) | folders_below(self.build) | {self.build}
        return sorted(p for p in found if os.lstat(p).st_uid != self.owner)

    def owner_builds(self):
        return self.run([self.cmake, "--build", self.build], self.top, self.owner)

    def remove(self):
        shutil.rmtree(self.top, ignore_errors=True)


def files_below(folder):
    """Every file and link below the folder (folders left out)."""
    found = set()
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(top, name)
            if not os.path.isdir(path) or os.path.islink(path):
                found.add(path)
    return found


def folders_below(folder):
    return {os.path.join(top, name) for top, dirs, _ in os.walk(folder) for name in dirs}


def installed(root, user_layout=False):
    vst3, vst = (".vst3", ".vst") if user_layout else ("lib/vst3", "lib/vst")
    return {os.path.join(root, vst3, name) for name in BUNDLE_FILES} | {os.path.join(root, vst, "Lumo V.so")}


def expect_installed(label, root, user_layout, failures):
    link = os.path.join(root, ".vst" if user_layout else "lib/vst", "Lumo V.so")
    module = os.path.join(root, ".vst3" if user_layout else "lib/vst3", MODULE)
    missing = sorted(p for p in installed(root, user_layout) if not os.path.lexists(p))
    if missing:
        failures.append(f"{label}: not installed: {missing}")
    elif not os.path.islink(link) or os.path.isabs(os.readlink(link)) or \
            os.path.realpath(link) != os.path.realpath(module):
        failures.append(f"{label}: the VST2 link {link} does not name the bundle's module {module}")


def said(result):
    """What the command wrote, each run of blanks one space (cmake folds its messages' lines)."""
    return " ".join((result.stdout + result.stderr).split())


def explain(result):
    return f"exit {result.returncode}: {said(result)[-600:]}"


def check_where_started(source, cmake, failures):
    # Where the install is started, the prefix and DESTDIR given, and where the files then lie.
    cases = [
        ("a relative prefix", "relstage", None, "{caller}/relstage"),
        ("a prefix with ..", "../up/stage", None, "{top}/up/stage"),
        ("an absolute DESTDIR, a relative prefix", "relstage", "{top}/stage", "{top}/stage{caller}/relstage"),
        ("a relative DESTDIR, an absolute prefix", "/usr", "stage", "{caller}/stage/usr"),
        ("a relative DESTDIR, a relative prefix", "rel", "../stage", "{top}/stage{caller}/rel"),
        ("a DESTDIR, a prefix climbing above its root", "/usr/../../opt", "{top}/stage", "{top}/stage/opt"),
        ("a prefix that is a link", "{top}/link", None, "{top}/real"),
    ]
    for label, prefix, destdir, root in cases:
        tree = Tree(source, cmake)
        caller = os.path.join(tree.top, "caller")
        os.makedirs(caller)
        os.makedirs(os.path.join(tree.top, "real"))
        os.symlink("real", os.path.join(tree.top, "link"))
        values = dict(top=tree.top, caller=caller)
        environment = {"DESTDIR": destdir.format(**values)} if destdir else {}
        result = tree.install(caller, prefix.format(**values), **environment)
        root = root.format(**values)
        if result.returncode != 0:
            failures.append(f"{label}: the install failed: {explain(result)}")
            tree.remove()
            continue
        expect_installed(label, root, False, failures)
        # Nothing outside the tree's folders of its own, the stage and the destination.
        ours = files_below(tree.src) | files_below(tree.build) | {os.path.join(tree.top, "link")}
        stray = sorted(p for p in files_below(tree.top) - ours
                       if not os.path.realpath(p).startswith(os.path.realpath(root) + "/"))
        if stray:
            failures.append(f"{label}: written outside {root}: {stray}")
        result = tree.uninstall()
        left = sorted(files_below(os.path.realpath(root)))
        if result.returncode != 0 or left:
            failures.append(f"{label}: the uninstall left {left}: {explain(result)}")
        tree.remove()


def check_uninstall_that_cannot_remove(source, cmake, failures):
    tree = Tree(source, cmake)
    root = os.path.join(tree.top, "system")
    if tree.install(tree.top, root).returncode != 0:
        failures.append("an install for the uninstall's failure failed")
        tree.remove()
        return
    # A listed file that is now a folder holding a file: no user can remove it as a file.
    blocked = os.path.join(root, "lib/vst3", BUNDLE_FILES[1])
    os.remove(blocked)
    os.makedirs(os.path.join(blocked, "inside"))
    result = tree.uninstall()
    if result.returncode == 0 or " ".join(blocked.split()) not in said(result):
        failures.append(f"an uninstall that could not remove {blocked} did not fail naming it: {explain(result)}")
    if os.path.lexists(os.path.join(root, "lib/vst3", MODULE)):
        failures.append("an uninstall that could not remove one file kept the others")
    shutil.rmtree(blocked)
    result = tree.uninstall()
    if result.returncode != 0:
        failures.append(f"the uninstall once the file could go failed: {explain(result)}")
    tree.remove()


def check_root_and_user(source, cmake, failures):
    user = SECOND_USER
    tree = Tree(source, cmake, owner=user)
    system = os.path.join(tree.top, "system")   # root's, as /usr is
    os.makedirs(system)
    # Root's install into the user's folder, also through a link of root's, is refused before it
    # writes anything there.
    os.symlink(tree.home, os.path.join(tree.top, "to-home"))
    for prefix in (tree.home, os.path.join(tree.top, "to-home")):
        result = tree.install(tree.top, prefix)
        if result.returncode == 0 or f"belongs to the user with id {user}" not in said(result) or os.listdir(tree.home):
            failures.append(f"root's install into {prefix}, the user's: not refused before writing: {explain(result)}")
            shutil.rmtree(tree.home)
            os.makedirs(tree.home)
            os.chown(tree.home, user, user)
    mine = installed(tree.home, True)
    theirs = installed(system)
    steps = [
        # who, what, whether it passes, what is installed after it
        ("root", "install", True, theirs),
        ("user", "install", True, theirs | mine),
        ("user", "install", True, theirs | mine),        # again over its own
        ("user", "uninstall", False, theirs),            # root's is root's to remove
        ("user", "install", True, theirs | mine),
        ("root", "uninstall", True, set()),              # every install of the build
        ("user", "install", True, mine),
        ("root", "install", True, theirs | mine),
        ("user", "uninstall", False, theirs),
        ("root", "uninstall", True, set()),
    ]
    for k, (who, what, passes, after) in enumerate(steps):
        label = f"step {k + 1}, {who}'s {what}"
        as_user = user if who == "user" else None
        if what == "install":
            result = tree.install(tree.top, None if who == "user" else system, as_user)
        else:
            result = tree.uninstall(as_user) if who == "user" else tree.root_uninstall()
        if (result.returncode == 0) != passes:
            failures.append(f"{label}: expected {'a pass' if passes else 'a failure'}: {explain(result)}")
        if what == "uninstall" and not passes and root_uninstall(tree) not in said(result):
            failures.append(f"{label}: root's install left without naming root's uninstall: {explain(result)}")
        present = {p for p in mine | theirs if os.path.lexists(p)}
        if present != after:
            failures.append(f"{label}: installed {sorted(present)} instead of {sorted(after)}")
            break
        if who == "user" and what == "install" and (os.stat(tree.home).st_uid != user or any(
                os.lstat(p).st_uid != user for p in mine)):
            failures.append(f"{label}: files in the user's home that the user does not own")
        if who == "root":
            expect_the_owners(label, tree, failures)
    tree.remove()


def root_uninstall(tree):
    return f'sudo cmake -P "{tree.build}/uninstall.cmake"'


def expect_the_owners(label, tree, failures):
    """Everything in the build folder is its owner's, who builds there."""
    theirs = tree.not_the_owners()
    if theirs:
        failures.append(f"{label}: left in the build folder what its owner does not own: {theirs}")
        for path in theirs:
            os.lchown(path, tree.owner, tree.owner)
    result = tree.owner_builds()
    if result.returncode != 0:
        failures.append(f"{label}: then the owner's build failed: {explain(result)}")


def check_root_through_build_tool(source, cmake, failures):
    """Root's uninstall target in the user's build, whatever the build tool does first as root."""
    user = SECOND_USER
    tree = Tree(source, cmake, owner=user)
    system = os.path.join(tree.top, "system")
    os.makedirs(system)
    log = os.path.join(tree.build, ".ninja_log")

    def grown_log():
        # As many repeats of one command as make the build tool rewrite its log when it reads it.
        with open(log, encoding="utf-8") as f:
            last = f.read().splitlines()[-1]
        with open(log, "a", encoding="utf-8") as f:
            f.write((last + "\n") * 400)

    def stale_build():
        os.utime(os.path.join(tree.src, "CMakeLists.txt"))

    cases = [
        ("with its log", lambda: None),
        ("without its log", lambda: os.remove(log)),
        ("with a log to rewrite", grown_log),
        ("in a build to regenerate", stale_build),
    ]
    for what, prepare in cases:
        label = f"root's uninstall target {what}"
        result = tree.install(tree.top, system)
        if result.returncode != 0:
            failures.append(f"{label}: root's install failed: {explain(result)}")
            break
        prepare()
        result = tree.uninstall()
        if result.returncode == 0 or root_uninstall(tree) not in said(result):
            failures.append(f"{label}: did not fail naming root's uninstall: {explain(result)}")
        if not all(os.path.lexists(p) for p in installed(system)):
            failures.append(f"{label}: removed part of root's install")
        expect_the_owners(label, tree, failures)
        result = tree.root_uninstall()
        if result.returncode != 0 or files_below(system):
            failures.append(f"{label}: then root's uninstall left {sorted(files_below(system))}: {explain(result)}")
    tree.remove()


def main():
    source, cmake = sys.argv[1], sys.argv[2]
    failures = []
    check_where_started(source, cmake, failures)
    check_uninstall_that_cannot_remove(source, cmake, failures)
    if os.geteuid() == 0:
        check_root_and_user(source, cmake, failures)
        check_root_through_build_tool(source, cmake, failures)
    else:
        print("root and a second user's installs not tried: that needs root")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
