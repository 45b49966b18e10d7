#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the desktop's GlobalShortcuts portal on the session bus
named by DBUS_SESSION_BUS_ADDRESS, as xdg-desktop-portal serves it: sessions
and requests answered through Request.Response, shortcuts bound per session,
Session.Close. A test drives it through org.vorel.PortalTest on /test:
Press(id) sends Activated for the session bound last, Deny(b) makes the next
binding be refused as a user would, State() tells what is bound and closed.
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
PROPERTIES = "org.freedesktop.DBus.Properties"


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.path = path
        self.portal = portal

    @dbus.service.method("org.freedesktop.portal.Session", in_signature="", out_signature="")
    def Close(self):
        self.portal.closed.append(self.path)
        self.portal.bound.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.bound = {}
        self.closed = []
        self.last_bound = None
        self.deny = False
        self.sessions = {}

    def request_path(self, sender, options):
        name = sender[1:].replace(".", "_")
        return "%s/request/%s/%s" % (PATH, name, options["handle_token"])

    def respond(self, path, response, results):
        request = Request(self.bus, path)

        def send():
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False

        GLib.idle_add(send)
        return dbus.ObjectPath(path)

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SHORTCUTS and name == "version":
            return dbus.UInt32(1, variant_level=1)
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        name = sender[1:].replace(".", "_")
        session = "%s/session/%s/%s" % (PATH, name, options["session_handle_token"])
        self.sessions[session] = Session(self.bus, session, self)
        return self.respond(self.request_path(sender, options), 0, {"session_handle": dbus.ObjectPath(session)})

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        if self.deny:
            self.deny = False
            return self.respond(self.request_path(sender, options), 1, {})
        self.bound[str(session)] = [
            {"id": str(shortcut_id), "description": str(properties.get("description", "")),
             "preferred_trigger": str(properties.get("preferred_trigger", ""))}
            for shortcut_id, properties in shortcuts]
        self.last_bound = str(session)
        return self.respond(self.request_path(sender, options), 0, {"shortcuts": shortcuts})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass


class Test(dbus.service.Object):
    def __init__(self, bus, portal):
        super().__init__(bus, "/test")
        self.portal = portal

    @dbus.service.method("org.vorel.PortalTest", in_signature="ss", out_signature="")
    def PressIn(self, session, shortcut_id):
        self.portal.Activated(dbus.ObjectPath(session), shortcut_id, dbus.UInt64(0),
                              dbus.Dictionary({}, signature="sv"))

    @dbus.service.method("org.vorel.PortalTest", in_signature="s", out_signature="")
    def Press(self, shortcut_id):
        self.PressIn(self.portal.last_bound or "/", shortcut_id)

    @dbus.service.method("org.vorel.PortalTest", in_signature="b", out_signature="")
    def Deny(self, deny):
        self.portal.deny = bool(deny)

    @dbus.service.method("org.vorel.PortalTest", in_signature="", out_signature="s")
    def State(self):
        return json.dumps({"bound": self.portal.bound, "closed": self.portal.closed,
                           "last": self.portal.last_bound})


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus)
    Test(bus, portal)
    name = dbus.service.BusName(PORTAL, bus)  # the name is held while this lives
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    sys.exit(main())
