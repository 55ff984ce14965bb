"""Text outputs written beside their destination and renamed over it when complete."""

import os
import tempfile


def replace_text(path: str, text: str) -> None:
    """Writes text (UTF-8) to path through a temporary file in the same folder, so
    that an existing file is replaced whole or not at all."""
    folder = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".", suffix=".tmp")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
