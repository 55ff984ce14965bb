"""A parameter and its standard deviation as the report shows them, in the units
geocvt prints: metres, radians with arc-seconds, scale with parts per million."""

import math

ARC_SECONDS_PER_RADIAN = 180 * 3600 / math.pi
PARTS_PER_MILLION = 1e6


def shift_row(name: str, value: float, deviation: float):
    return name, f"{value:.6f} m", f"{deviation:.6f} m"


def angle_row(name: str, value: float, deviation: float):
    return (name, f"{value:.9e} rad = {value * ARC_SECONDS_PER_RADIAN:.6f}\u2033",
            f"{deviation * ARC_SECONDS_PER_RADIAN:.6f}\u2033")


def scale_row(name: str, value: float, deviation: float):
    return (name, f"{value:.9e} = {value * PARTS_PER_MILLION:.6f} ppm",
            f"{deviation * PARTS_PER_MILLION:.6f} ppm")
