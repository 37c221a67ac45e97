#!/usr/bin/env python3
# A drag-and-drop source for the window tests: drops files on an X window through the XDND protocol,
# as a file manager does. Usage: xdnd_drop.py WINDOW-ID PATH [PATH ...] (the display from $DISPLAY).
# Ends with 0 once the window has answered the drop with XdndFinished, 1 when it refuses or never
# answers within a minute of waiting for events (the window may be slow on a loaded machine).
import select
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol

XDND_VERSION = 5


def main():
    if len(sys.argv) < 3:
        print("usage: xdnd_drop.py WINDOW-ID PATH [PATH ...]", file=sys.stderr)
        return 2
    target_id = int(sys.argv[1], 0)
    uris = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in sys.argv[2:]).encode()

    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    target = d.create_resource_object("window", target_id)
    uri_list = atom("text/uri-list")
    selection = atom("XdndSelection")
    source.set_selection_owner(selection, X.CurrentTime)

    def send(name, data):
        event = protocol.event.ClientMessage(window=target, client_type=atom(name), data=(32, data))
        target.send_event(event, event_mask=0)
        d.flush()

    geometry = target.get_geometry()
    origin = target.translate_coords(root, 0, 0)
    x = -origin.x + geometry.width // 2
    y = -origin.y + geometry.height // 2
    send("XdndEnter", [source.id, XDND_VERSION << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])

    deadline = time.monotonic() + 60
    dropped = False
    while time.monotonic() < deadline:
        if d.pending_events() == 0:
            select.select([d.fileno()], [], [], 0.5)
            continue
        event = d.next_event()
        if event.type == X.ClientMessage:
            name = d.get_atom_name(event.client_type)
            values = event.data[1]
            if name == "XdndStatus" and not dropped:
                if not values[1] & 1:
                    print("the window refuses the drop", file=sys.stderr)
                    return 1
                send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                dropped = True
            elif name == "XdndFinished":
                return 0
        elif event.type == X.SelectionRequest:
            # The window asks for the dropped data: the list of file URIs.
            requestor = event.requestor
            prop = event.property if event.property != X.NONE else event.target
            requestor.change_property(prop, event.target, 8, uris)
            notify = protocol.event.SelectionNotify(time=event.time, requestor=requestor, selection=event.selection,
                                                    target=event.target, property=prop)
            requestor.send_event(notify)
            d.flush()
    print("the window never finished the drop", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
