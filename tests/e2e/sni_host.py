#!/usr/bin/env python3
"""A stand-in StatusNotifierWatcher and host for the end-to-end tests, and a
small client that does what a panel does with a registered item.

    sni_host.py serve                 own org.kde.StatusNotifierWatcher and run
    sni_host.py items                 the registered items, one per line
    sni_host.py prop ITEM NAME        a property of the item (Id, Title, ...)
    sni_host.py activate ITEM         what a panel sends for a click
    sni_host.py menu ITEM             the item's menu: id, label, toggle state
    sni_host.py click ITEM LABEL      clicks the menu entry with that label

All on the session bus of DBUS_SESSION_BUS_ADDRESS.
"""

import sys

import dbus
import dbus.service

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"

# Qt reads the watcher's properties through introspection, so they must be
# declared here; dbus-python would list only methods and signals.
INTROSPECTION = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg type="s" direction="out"/></method>
  </interface>
</node>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, WATCHER_PATH)
        self.items = []

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names itself by bus name, or by object path on its own connection.
        item = sender + service if service.startswith("/") else service
        if item not in self.items:
            self.items.append(item)
        self.StatusNotifierItemRegistered(item)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def _props(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self._props()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self._props()

    @dbus.service.method("org.freedesktop.DBus.Introspectable", out_signature="s")
    def Introspect(self):
        return INTROSPECTION


def serve():
    import dbus.mainloop.glib
    from gi.repository import GLib

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    # The name last: a client that sees it finds the object ready.
    name = dbus.service.BusName(WATCHER, bus, do_not_queue=True)
    watcher.StatusNotifierHostRegistered()
    loop = GLib.MainLoop()
    loop.run()
    del name


def item_object(bus, item):
    service, _, path = item.partition("/")
    return bus.get_object(service, "/" + path if path else "/StatusNotifierItem")


def menu_entries(bus, item):
    obj = item_object(bus, item)
    menu_path = obj.Get(ITEM, "Menu", dbus_interface=PROPS)
    menu = bus.get_object(obj.requested_bus_name, menu_path)
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
    entries = []

    def walk(node):
        ident, props, children = node
        if "label" in props:
            entries.append((int(ident), str(props["label"]).replace("_", ""), int(props.get("toggle-state", -1))))
        for child in children:
            walk(child)

    walk(layout)
    return menu, entries


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = argv[1]
    if command == "serve":
        serve()
        return 0
    bus = dbus.SessionBus()
    if command == "items":
        watcher = bus.get_object(WATCHER, WATCHER_PATH)
        for item in watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPS):
            print(item)
    elif command == "prop":
        print(item_object(bus, argv[2]).Get(ITEM, argv[3], dbus_interface=PROPS))
    elif command == "activate":
        item_object(bus, argv[2]).Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)
    elif command == "menu":
        for ident, label, toggle in menu_entries(bus, argv[2])[1]:
            print(f"{ident}\t{label}\t{toggle}")
    elif command == "click":
        menu, entries = menu_entries(bus, argv[2])
        matches = [ident for ident, label, _ in entries if label == argv[3]]
        if not matches:
            print(f"no menu entry {argv[3]!r}", file=sys.stderr)
            return 1
        menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU)
        menu.Event(dbus.Int32(matches[0]), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                   dbus_interface=MENU)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
