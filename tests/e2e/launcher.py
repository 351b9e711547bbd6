#!/usr/bin/env python3
"""A launcher's side of X11 start-up notification, for the e2e tests.

  launcher.py new NAME       begins a launch sequence as a launcher does and
                             prints its ID (the X server's time in it as
                             _TIME..., as launchers put the user's click time)
  launcher.py listen FILE    writes every start-up message sent on the root
                             window to FILE, one line each with the window
                             that sent it ("0x... remove: ID=..."), until
                             killed; "ready" is the first line, once it
                             listens, with the mask of a client's ids

A message is sent in pieces of 20 bytes: _NET_STARTUP_INFO_BEGIN, then
_NET_STARTUP_INFO, up to a NUL byte; pieces are told apart by the window
that sends them.
"""
import os
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event


def send(d, text):
    root = d.screen().root
    begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
    more = d.intern_atom("_NET_STARTUP_INFO")
    sender = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, override_redirect=True)
    data = text.encode() + b"\0"
    for i in range(0, len(data), 20):
        chunk = data[i:i + 20].ljust(20, b"\0")
        ev = event.ClientMessage(window=sender, client_type=begin if i == 0 else more, data=(8, chunk))
        root.send_event(ev, event_mask=X.PropertyChangeMask)
    d.sync()
    sender.destroy()
    d.sync()


def server_time(d):
    # A property change on a window of our own carries the server's time.
    w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    w.change_attributes(event_mask=X.PropertyChangeMask)
    atom = d.intern_atom("_KIRIMO_TEST_TIME")
    w.change_property(atom, Xatom.STRING, 8, b"t")
    while True:
        e = d.next_event()
        if e.type == X.PropertyNotify and e.window == w:
            w.destroy()
            return e.time


def new(name):
    d = display.Display()
    t = server_time(d)
    sid = "%s-%d-%d_TIME%d" % (name, os.getpid(), int(time.time() * 1000) % 100000, t)
    send(d, 'new: ID=%s NAME="%s" SCREEN=0 BIN=%s' % (sid, name, name))
    print(sid)


def listen(path):
    d = display.Display()
    root = d.screen().root
    begin = d.intern_atom("_NET_STARTUP_INFO_BEGIN")
    more = d.intern_atom("_NET_STARTUP_INFO")
    root.change_attributes(event_mask=X.PropertyChangeMask)
    d.sync()
    pending = {}
    with open(path, "a", buffering=1) as out:
        out.write("ready 0x%x\n" % d.display.info.resource_id_mask)
        while True:
            e = d.next_event()
            if e.type != X.ClientMessage or e.client_type not in (begin, more):
                continue
            key = e.window.id
            if e.client_type == begin:
                pending[key] = b""
            elif key not in pending:
                continue
            chunk = bytes(e.data[1])
            end = chunk.find(b"\0")
            pending[key] += chunk if end < 0 else chunk[:end]
            if end >= 0:
                out.write("0x%x %s\n" % (key, pending.pop(key).decode(errors="replace")))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "new":
        new(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "listen":
        listen(sys.argv[2])
    else:
        sys.exit(__doc__)
