"""The type stubs name what the extension has, no more and no less."""

import ast
import pathlib

import qageocvt
from qageocvt import _qageocvt


def stub_names():
    stub = pathlib.Path(_qageocvt.__file__).with_name("_qageocvt.pyi")
    tree = ast.parse(stub.read_text())
    classes, functions = {}, set()
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            members = set()
            for item in node.body:
                if isinstance(item, (ast.FunctionDef, ast.AnnAssign)):
                    name = item.name if isinstance(item, ast.FunctionDef) else item.target.id
                    members.add(name)
            classes[node.name] = members
        elif isinstance(node, ast.FunctionDef):
            functions.add(node.name)
    return classes, functions


def public(names):
    return {n for n in names if not n.startswith("_")}


def test_stub_matches_the_extension():
    classes, functions = stub_names()
    runtime_classes = {n for n in dir(_qageocvt) if isinstance(getattr(_qageocvt, n), type)
                       and not n.startswith("_")}
    assert set(classes) == runtime_classes
    assert functions == {n for n in dir(_qageocvt) if callable(getattr(_qageocvt, n))
                         and not isinstance(getattr(_qageocvt, n), type)
                         and not n.startswith("_")}
    for name, members in classes.items():
        runtime = getattr(_qageocvt, name)
        if issubclass(runtime, Exception):
            continue
        own = public(vars(runtime))
        assert public(members) == own, f"{name}: stub {sorted(public(members) ^ own)} differ"
    assert set(qageocvt.__all__) == runtime_classes | functions
