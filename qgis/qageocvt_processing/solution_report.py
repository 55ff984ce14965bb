"""A least-squares solution as an HTML report: each parameter with its standard
deviation, sigma0 over the points used, the redundancy, the parameters'
correlation matrix, then every point's residual and whether it was used."""

import html

import numpy as np


def _table(header, rows) -> str:
    head = "".join(f"<th>{html.escape(h)}</th>" for h in header)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(c)}</td>" for c in row) + "</tr>"
                   for row in rows)
    return f"<table border='1' cellspacing='0' cellpadding='3'><tr>{head}</tr>{body}</table>"


def solution_html(title: str, statement: str, parameters, solution, names, residual_names,
                  point_names, statuses) -> str:
    """parameters: rows of (name, value, standard deviation) texts; names: the
    parameters' short names in the correlation's order; residual_names: the
    residual's components; point_names and statuses: one per point."""
    used = int(np.count_nonzero(solution.used))
    correlation = [[name] + [f"{r:.3f}" for r in row]
                   for name, row in zip(names, solution.correlations)]
    residuals = np.asarray(solution.residuals, dtype=float).reshape(len(statuses), -1)
    points = [[point_name] + [f"{v:.6f}" if np.isfinite(v) else "" for v in residual] + [status]
              for point_name, residual, status in zip(point_names, residuals, statuses)]
    rms = np.sqrt(np.mean(residuals[np.asarray(solution.used)] ** 2, axis=0)) if used else None
    parts = [
        f"<h2>{html.escape(title)}</h2>",
        f"<p>{html.escape(statement)}</p>",
        _table(["parameter", "value", "standard deviation"], parameters),
        f"<p>&sigma;0 = {solution.sigma0:.6f} m over {used} points "
        f"(redundancy {solution.redundancy})</p>",
        "<h3>Correlation</h3>",
        _table([""] + list(names), correlation),
        "<h3>Residuals (computed minus given)</h3>",
        _table(["ID"] + list(residual_names) + ["point"], points),
    ]
    if rms is not None:
        parts.append("<p>RMS over the points used: " + ", ".join(
            f"{n} {v:.6f}" for n, v in zip(residual_names, rms)) + "</p>")
    return "<html><head><meta charset='utf-8'></head><body>" + "".join(parts) + "</body></html>"
