"""A desktop keyring that never answers, as a locked one whose unlock
prompt nobody answers: it takes the Secret Service's name on the session
bus and leaves every call to it without a reply."""
import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()


def garder_sans_reponse(_connexion, message):
    if message.get_type() == 1:  # a method call: no reply, ever
        return dbus.lowlevel.HANDLER_RESULT_HANDLED
    return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED


bus.add_message_filter(garder_sans_reponse)
nom = dbus.service.BusName("org.freedesktop.secrets", bus)
GLib.MainLoop().run()
