"""Type stubs of the extension module _qageocvt (re-exported by qageocvt)."""

import os
from typing import ClassVar, Literal, overload

import numpy as np
import numpy.typing as npt

_Path = str | os.PathLike[str]
_Floats = npt.NDArray[np.float64]
_Codes = npt.NDArray[np.uint8]  # PointStatus codes

__version__: str

class Error(ValueError): ...

class CoordinateSystemParameters:
    @property
    def ellipsoid(self) -> int: ...
    @property
    def projection(self) -> int: ...
    @property
    def semi_major_axis(self) -> float: ...
    @property
    def semi_minor_axis(self) -> float: ...
    @property
    def flattening(self) -> float: ...
    @property
    def origin_latitude(self) -> float: ...
    @property
    def central_meridian(self) -> float: ...
    @property
    def false_easting(self) -> float: ...
    @property
    def false_northing(self) -> float: ...
    @property
    def scale(self) -> float | None: ...
    @property
    def standard_parallels(self) -> tuple[float, float] | None: ...
    @property
    def elevation_id(self) -> int: ...
    @property
    def height_adjustment(self) -> str: ...

class CoordinateSystem:
    def __init__(
        self,
        ellipsoid: int | str = 0,
        projection: int | str = 0,
        *,
        semi_major_axis: float | None = None,
        semi_minor_axis: float | None = None,
        flattening: float | None = None,
        origin_latitude: float = 0.0,
        central_meridian: float = 0.0,
        false_easting: float = 0.0,
        false_northing: float = 0.0,
        scale: float | None = None,
        standard_parallels: tuple[float, float] | None = None,
        elevation_id: int = 0,
        height_adjustment: str = "",
    ) -> None: ...
    @staticmethod
    def load(path: _Path) -> CoordinateSystem: ...
    def save(self, path: _Path) -> None: ...
    @staticmethod
    def from_user_input(value: CoordinateSystem | int | _Path) -> CoordinateSystem: ...
    @staticmethod
    def from_epsg(code: int) -> CoordinateSystem: ...
    def to_wkt(self, version: Literal["WKT2_2019", "WKT1_ESRI"] = "WKT2_2019") -> str: ...
    def to_proj4(self) -> str: ...
    def to_epsg(self) -> int | None: ...
    @property
    def parameters(self) -> CoordinateSystemParameters: ...
    @property
    def path(self) -> str: ...
    @property
    def is_degrees(self) -> bool: ...

class SevenParameterSolution:
    @property
    def parameters(self) -> SevenParameters: ...
    @property
    def residuals(self) -> npt.NDArray[np.float64]: ...
    @property
    def used(self) -> npt.NDArray[np.bool_]: ...
    @property
    def dropped(self) -> npt.NDArray[np.bool_]: ...
    @property
    def unusable(self) -> npt.NDArray[np.bool_]: ...
    @property
    def sigma0(self) -> float: ...
    @property
    def standard_deviations(self) -> npt.NDArray[np.float64]: ...
    @property
    def correlations(self) -> npt.NDArray[np.float64]: ...
    @property
    def redundancy(self) -> int: ...
    @property
    def condition(self) -> float: ...

class SevenParameters:
    def __init__(
        self,
        dx: float = 0.0,
        dy: float = 0.0,
        dz: float = 0.0,
        rx: float = 0.0,
        ry: float = 0.0,
        rz: float = 0.0,
        scale: float = 0.0,
    ) -> None: ...
    def set(
        self, dx: float, dy: float, dz: float, rx: float, ry: float, rz: float, scale: float
    ) -> None: ...
    @property
    def parameters(self) -> tuple[float, float, float, float, float, float, float]: ...
    @property
    def dx(self) -> float: ...
    @property
    def dy(self) -> float: ...
    @property
    def dz(self) -> float: ...
    @property
    def rx(self) -> float: ...
    @property
    def ry(self) -> float: ...
    @property
    def rz(self) -> float: ...
    @property
    def scale(self) -> float: ...
    @staticmethod
    def load(path: _Path) -> SevenParameters: ...
    def save(self, path: _Path) -> None: ...
    @property
    def solved_between(
        self,
    ) -> tuple[str, CoordinateSystem, str, CoordinateSystem] | None: ...
    @staticmethod
    def solve(
        src: npt.ArrayLike,
        dst: npt.ArrayLike,
        *,
        detect: bool | Literal["2sigma", "snooping"] = False,
        plan_only: bool = False,
        source: CoordinateSystem | None = None,
        destination: CoordinateSystem | None = None,
        centre: bool = False,
    ) -> SevenParameterSolution: ...
    @property
    def centre(
        self,
    ) -> tuple[tuple[float, float, float], tuple[float, float, float]] | None: ...

class PlaneSolution:
    @property
    def parameters(self) -> PlaneParameters: ...
    @property
    def residuals(self) -> npt.NDArray[np.float64]: ...
    @property
    def used(self) -> npt.NDArray[np.bool_]: ...
    @property
    def dropped(self) -> npt.NDArray[np.bool_]: ...
    @property
    def unusable(self) -> npt.NDArray[np.bool_]: ...
    @property
    def sigma0(self) -> float: ...
    @property
    def redundancy(self) -> int: ...
    @property
    def standard_deviations(self) -> npt.NDArray[np.float64]: ...
    @property
    def correlations(self) -> npt.NDArray[np.float64]: ...
    @property
    def condition(self) -> float: ...
    @property
    def detect(self) -> Literal["none", "2sigma", "snooping"]: ...

class PlaneParameters:
    def __init__(
        self, dx: float = 0.0, dy: float = 0.0, rotation: float = 0.0, scale: float = 0.0
    ) -> None: ...
    @property
    def parameters(self) -> tuple[float, float, float, float]: ...
    @property
    def dx(self) -> float: ...
    @property
    def dy(self) -> float: ...
    @property
    def rotation(self) -> float: ...
    @property
    def scale(self) -> float: ...
    @property
    def solved_between(
        self,
    ) -> tuple[str, CoordinateSystem, str, CoordinateSystem] | None: ...
    @staticmethod
    def load(path: _Path) -> PlaneParameters: ...
    def save(self, path: _Path) -> None: ...
    @staticmethod
    def solve(
        src: npt.ArrayLike,
        dst: npt.ArrayLike,
        *,
        detect: bool | Literal["2sigma", "snooping"] = False,
        source: CoordinateSystem | None = None,
        destination: CoordinateSystem | None = None,
    ) -> PlaneSolution: ...

class HeightSurfaceSolution:
    @property
    def parameters(self) -> HeightSurface: ...
    @property
    def residuals(self) -> npt.NDArray[np.float64]: ...
    @property
    def used(self) -> npt.NDArray[np.bool_]: ...
    @property
    def dropped(self) -> npt.NDArray[np.bool_]: ...
    @property
    def unusable(self) -> npt.NDArray[np.bool_]: ...
    @property
    def sigma0(self) -> float: ...
    @property
    def redundancy(self) -> int: ...
    @property
    def standard_deviations(self) -> npt.NDArray[np.float64]: ...
    @property
    def correlations(self) -> npt.NDArray[np.float64]: ...
    @property
    def condition(self) -> float: ...
    @property
    def detect(self) -> Literal["none", "2sigma", "snooping"]: ...

class HeightSurface:
    @property
    def kind(self) -> Literal["plane", "quadratic"]: ...
    @property
    def centre(self) -> tuple[float, float]: ...
    @property
    def metres_per_unit(self) -> tuple[float, float]: ...
    @property
    def coefficients(self) -> tuple[float, ...]: ...
    @property
    def solved_in(self) -> tuple[str, CoordinateSystem] | None: ...
    @overload
    def anomaly(self, x: float, y: float) -> float: ...
    @overload
    def anomaly(self, x: npt.ArrayLike, y: npt.ArrayLike) -> _Floats: ...
    @staticmethod
    def load(path: _Path) -> HeightSurface: ...
    def save(self, path: _Path) -> None: ...
    @staticmethod
    def solve(
        xy: npt.ArrayLike,
        ellipsoidal: npt.ArrayLike,
        local: npt.ArrayLike,
        *,
        crs: CoordinateSystem | int | _Path,
        surface: Literal["plane", "quadratic"] = "plane",
        detect: bool | Literal["2sigma", "snooping"] = False,
    ) -> HeightSurfaceSolution: ...

class HeightGrid:
    def __init__(
        self, origin: tuple[float, float], spacing: tuple[float, float], values: npt.ArrayLike
    ) -> None: ...
    @staticmethod
    def load(path: _Path) -> HeightGrid: ...
    def save(self, path: _Path) -> None: ...
    def save_gtx(self, path: _Path) -> None: ...
    @overload
    @staticmethod
    def build(
        points: npt.ArrayLike,
        spacing: float | tuple[float, float] | None = None,
        *,
        system: CoordinateSystem | None = None,
        residuals: Literal[False] = False,
    ) -> HeightGrid: ...
    @overload
    @staticmethod
    def build(
        points: npt.ArrayLike,
        spacing: float | tuple[float, float] | None = None,
        *,
        system: CoordinateSystem | None = None,
        residuals: Literal[True],
    ) -> tuple[HeightGrid, npt.NDArray[np.float64]]: ...
    @property
    def origin(self) -> tuple[float, float]: ...
    @property
    def spacing(self) -> tuple[float, float]: ...
    @property
    def shape(self) -> tuple[int, int]: ...
    @property
    def values(self) -> npt.NDArray[np.float32]: ...
    @property
    def path(self) -> str: ...

class PointStatus:
    """The codes of the status array (a pybind11 enumeration; int() gives the code)."""

    converted: ClassVar[PointStatus]
    latitude_out_of_range: ClassVar[PointStatus]
    source_rejected: ClassVar[PointStatus]
    not_finite: ClassVar[PointStatus]
    destination_rejected: ClassVar[PointStatus]
    no_height_correction: ClassVar[PointStatus]
    def __init__(self, value: int) -> None: ...
    def __int__(self) -> int: ...
    def __index__(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...

def describe(status: int) -> str: ...

class DatumDirection:
    """Which way seven parameters go, named after the solve that found them."""

    source_to_destination: ClassVar[DatumDirection]
    source_to_destination_first_order: ClassVar[DatumDirection]
    destination_to_source: ClassVar[DatumDirection]
    def __init__(self, value: int) -> None: ...
    def __int__(self) -> int: ...
    def __index__(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...

class Transformer:
    def __init__(
        self,
        src: CoordinateSystem | int | _Path,
        dst: CoordinateSystem | int | _Path,
        par7: SevenParameters | _Path | None = None,
        par7_inverse: bool = False,
        *,
        par7_first_order: bool = False,
        direction: DatumDirection | None = None,
        geoid: HeightGrid | _Path | None = None,
        height: Literal["local", "ellipsoidal"] | None = None,
        plane: PlaneParameters | _Path | None = None,
        height_fit: HeightSurface | _Path | None = None,
    ) -> None: ...
    @staticmethod
    def from_crs(
        crs_from: CoordinateSystem | int | _Path,
        crs_to: CoordinateSystem | int | _Path,
        par7: SevenParameters | _Path | None = None,
        *,
        direction: DatumDirection | None = None,
        geoid: HeightGrid | _Path | None = None,
        height: Literal["local", "ellipsoidal"] | None = None,
        plane: PlaneParameters | _Path | None = None,
        height_fit: HeightSurface | _Path | None = None,
        always_xy: bool = True,
    ) -> Transformer: ...
    # Scalars give floats (and an int status), arrays float64 arrays of the
    # broadcast shape (and a uint8 status array); z adds a third coordinate.
    @overload
    def transform(
        self,
        x: float,
        y: float,
        z: None = None,
        errcheck: bool = False,
        *,
        status: Literal[False] = False,
        threads: int = 1,
    ) -> tuple[float, float]: ...
    @overload
    def transform(
        self,
        x: float,
        y: float,
        z: float,
        errcheck: bool = False,
        *,
        status: Literal[False] = False,
        threads: int = 1,
    ) -> tuple[float, float, float]: ...
    @overload
    def transform(
        self,
        x: float,
        y: float,
        z: None = None,
        errcheck: bool = False,
        *,
        status: Literal[True],
        threads: int = 1,
    ) -> tuple[float, float, int]: ...
    @overload
    def transform(
        self,
        x: float,
        y: float,
        z: float,
        errcheck: bool = False,
        *,
        status: Literal[True],
        threads: int = 1,
    ) -> tuple[float, float, float, int]: ...
    @overload
    def transform(
        self,
        x: npt.ArrayLike,
        y: npt.ArrayLike,
        z: None = None,
        errcheck: bool = False,
        *,
        status: Literal[False] = False,
        threads: int = 1,
        out: tuple[_Floats, _Floats] | None = None,
    ) -> tuple[_Floats, _Floats]: ...
    @overload
    def transform(
        self,
        x: npt.ArrayLike,
        y: npt.ArrayLike,
        z: npt.ArrayLike,
        errcheck: bool = False,
        *,
        status: Literal[False] = False,
        threads: int = 1,
        out: tuple[_Floats, _Floats, _Floats] | None = None,
    ) -> tuple[_Floats, _Floats, _Floats]: ...
    @overload
    def transform(
        self,
        x: npt.ArrayLike,
        y: npt.ArrayLike,
        z: None = None,
        errcheck: bool = False,
        *,
        status: Literal[True],
        threads: int = 1,
        out: tuple[_Floats, _Floats] | None = None,
    ) -> tuple[_Floats, _Floats, _Codes]: ...
    @overload
    def transform(
        self,
        x: npt.ArrayLike,
        y: npt.ArrayLike,
        z: npt.ArrayLike,
        errcheck: bool = False,
        *,
        status: Literal[True],
        threads: int = 1,
        out: tuple[_Floats, _Floats, _Floats] | None = None,
    ) -> tuple[_Floats, _Floats, _Floats, _Codes]: ...
    @property
    def src(self) -> CoordinateSystem: ...
    @property
    def dst(self) -> CoordinateSystem: ...
    @property
    def direction(self) -> DatumDirection | None: ...
    @property
    def has_datum_step(self) -> bool: ...
    @property
    def has_height_step(self) -> bool: ...
