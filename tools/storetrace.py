"""What tools/kill-test and tools/power-loss-test read alike: the store's values and the trace."""

import json


def stored_value(text_type, value):
    """A value as (type, value), so that the int 1 and true stay apart."""
    if text_type == "bool":
        return ("bool", bool(value))
    if text_type == "string":
        return ("string", value if isinstance(value, str) else str(value))
    return ("int", int(value))


def traced_value(value):
    if isinstance(value, bool):
        return ("bool", value)
    if isinstance(value, str):
        return ("string", value)
    return ("int", int(value))


def parse_trace(data):
    """The complete lines of the trace, as events (a line cut by the kill is left out)."""
    events = []
    for line in data.split(b"\n")[:-1]:
        try:
            events.append(json.loads(line))
        except ValueError:
            pass
    return events
