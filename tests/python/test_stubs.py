"""The type stubs name what the extension has, no more and no less, and declare
the types that its calls return."""

import __future__
import ast
import inspect
import pathlib
import types
import typing

import numpy as np
import qageocvt
from qageocvt import _qageocvt

STUB = pathlib.Path(_qageocvt.__file__).with_name("_qageocvt.pyi")


def stub_names():
    tree = ast.parse(STUB.read_text())
    classes, functions, variables = {}, set(), set()
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            members = set()
            for item in node.body:
                if isinstance(item, (ast.FunctionDef, ast.AnnAssign)):
                    name = item.name if isinstance(item, ast.FunctionDef) else item.target.id
                    members.add(name)
            classes[node.name] = (members, [ast.unparse(b) for b in node.bases])
        elif isinstance(node, ast.FunctionDef):
            functions.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            variables.add(node.target.id)
    return classes, functions, variables


def public(names):
    return {n for n in names if not n.startswith("_")}


def test_stub_matches_the_extension():
    classes, functions, variables = stub_names()
    runtime_classes = {n for n in dir(_qageocvt) if isinstance(getattr(_qageocvt, n), type)
                       and not n.startswith("_")}
    assert set(classes) == runtime_classes
    assert functions == {n for n in dir(_qageocvt) if callable(getattr(_qageocvt, n))
                         and not isinstance(getattr(_qageocvt, n), type)
                         and not n.startswith("_")}
    assert variables == {"__version__"} and isinstance(_qageocvt.__version__, str)
    for name, (members, bases) in classes.items():
        runtime = getattr(_qageocvt, name)
        if issubclass(runtime, Exception):
            assert bases == [b.__name__ for b in runtime.__bases__], name
            continue
        own = public(vars(runtime))
        assert public(members) == own, f"{name}: stub {sorted(public(members) ^ own)} differ"
    assert set(qageocvt.__all__) == runtime_classes | functions


# The stub run as Python, its annotations left as text until asked for.
STUB_NAMESPACE = {"__name__": "qageocvt_stub"}
exec(compile(STUB.read_text(), str(STUB), "exec", flags=__future__.annotations.compiler_flag,
             dont_inherit=True), STUB_NAMESPACE)


def conforms(value, hint, loose=False):
    """Whether the value is of the annotated type. Loose (for arguments): hints
    the test cannot check, such as ArrayLike's protocols, take anything."""
    origin, args = typing.get_origin(hint), typing.get_args(hint)
    if hint is type(None):
        return value is None
    if origin in (typing.Union, types.UnionType):
        return any(conforms(value, a, loose) for a in args)
    if origin is typing.Literal:
        return any(type(value) is type(a) and value == a for a in args)
    if origin is tuple:
        if len(args) == 2 and args[1] is Ellipsis:
            return isinstance(value, tuple) and all(conforms(v, args[0], loose) for v in value)
        return (isinstance(value, tuple) and len(value) == len(args)
                and all(conforms(v, a, loose) for v, a in zip(value, args)))
    if origin is np.ndarray:
        (dtype,) = typing.get_args(args[1])
        return isinstance(value, np.ndarray) and value.dtype == dtype
    if isinstance(hint, type):
        if hint.__module__ == STUB_NAMESPACE["__name__"]:  # a class of the stub
            hint = getattr(_qageocvt, hint.__name__)
        return isinstance(value, hint) and not (hint is int and isinstance(value, bool))
    assert loose, f"the test cannot check a result against {hint!r}"
    return True


def declared_return(stub_function, qualname, arguments, keywords):
    """The return type of the first overload that takes the arguments, as a
    type checker picks it (the name finds the overloads, which the stub's
    namespace holds as one placeholder)."""
    key = types.SimpleNamespace(__module__=STUB_NAMESPACE["__name__"], __qualname__=qualname)
    for candidate in typing.get_overloads(key) or [stub_function]:
        try:
            bound = inspect.signature(candidate).bind(*arguments, **keywords)
        except TypeError:
            continue
        bound.apply_defaults()
        hints = typing.get_type_hints(candidate, globalns=STUB_NAMESPACE)
        if all(conforms(v, hints[n], loose=True) for n, v in bound.arguments.items() if n in hints):
            return hints["return"]
    raise AssertionError(f"no overload of {qualname} takes {arguments}")


def stub_member(owner, name):
    """The stub's function for a member, its qualified name, and the arguments
    before the caller's: a property's getter, a static method's function, or a
    method (then the object comes first)."""
    if isinstance(owner, types.ModuleType):
        return STUB_NAMESPACE[name], name, ()
    cls = (owner if isinstance(owner, type) else type(owner)).__name__
    member = vars(STUB_NAMESPACE[cls])[name]
    if isinstance(member, property):
        return member.fget, f"{cls}.{name}", (owner,)
    if isinstance(member, staticmethod):
        return member.__func__, f"{cls}.{name}", ()
    return member, f"{cls}.{name}", (owner,)


def test_calls_return_what_the_stub_declares(examples, geodetic, utm50):
    t = qageocvt.Transformer(geodetic, utm50)
    lon, lat, h = np.array([116.39, 116.41]), np.array([39.91, 39.90]), np.array([44.0, 50.0])
    grid = qageocvt.HeightGrid.load(examples / "height-grid.grd")
    par7 = qageocvt.SevenParameters.load(examples / "beijing54-to-wgs84.par7.gcd")
    square = np.array([[0.0, 0.0], [1000.0, 0.0], [0.0, 1000.0], [1000.0, 1000.0]])
    plane = qageocvt.PlaneParameters.solve(square, square + 5.0, detect="snooping")
    surface = qageocvt.HeightSurface.solve(square + 440000, [10.0, 10.2, 10.1, 10.4],
                                           [0.0, 0.1, 0.0, 0.2], crs=utm50)
    # (object, member, arguments or None for a property, keywords)
    calls = [
        (t, "transform", (116.39, 39.91), {}),
        (t, "transform", (116.39, 39.91, 44.0), {}),
        (t, "transform", (116.39, 39.91), {"status": True}),
        (t, "transform", (116.39, 39.91, 44.0), {"status": True}),
        (t, "transform", (lon, lat), {}),
        (t, "transform", (lon, lat, h), {}),
        (t, "transform", (lon, lat), {"status": True}),
        (t, "transform", (lon, lat, h), {"status": True, "threads": 2}),
        (t, "direction", None, {}),
        (t, "has_height_step", None, {}),
        (utm50, "to_epsg", (), {}),
        (utm50, "to_wkt", (), {}),
        (utm50, "parameters", None, {}),
        (utm50.parameters, "scale", None, {}),
        (utm50.parameters, "standard_parallels", None, {}),
        (qageocvt.CoordinateSystem, "from_epsg", (4326,), {}),
        (grid, "values", None, {}),
        (grid, "shape", None, {}),
        (grid, "origin", None, {}),
        (par7, "parameters", None, {}),
        (par7, "solved_between", None, {}),
        (_qageocvt, "describe", (1,), {}),
        (par7, "centre", None, {}),
        (plane, "parameters", None, {}),
        (plane, "residuals", None, {}),
        (plane, "used", None, {}),
        (plane, "redundancy", None, {}),
        (plane, "correlations", None, {}),
        (plane, "detect", None, {}),
        (plane.parameters, "parameters", None, {}),
        (plane.parameters, "solved_between", None, {}),
        (surface, "parameters", None, {}),
        (surface, "standard_deviations", None, {}),
        (surface.parameters, "kind", None, {}),
        (surface.parameters, "centre", None, {}),
        (surface.parameters, "coefficients", None, {}),
        (surface.parameters, "solved_in", None, {}),
        (surface.parameters, "anomaly", (440500.0, 440500.0), {}),
        (surface.parameters, "anomaly", (square[:, 0], square[:, 1]), {}),
        (qageocvt.PlaneParameters, "solve", (square, square), {}),
        (qageocvt.HeightSurface, "solve", (square, [1.0] * 4, [0.0] * 4), {"crs": utm50}),
    ]
    for owner, name, arguments, keywords in calls:
        function, qualname, leading = stub_member(owner, name)
        if arguments is None:
            result, arguments = getattr(owner, name), ()
        else:
            result = getattr(owner, name)(*arguments, **keywords)
        declared = declared_return(function, qualname, (*leading, *arguments), keywords)
        assert conforms(result, declared), f"{name}{arguments}: {result!r} is not {declared}"
