#!/usr/bin/env python3
"""A GTK 3 target window for the end-to-end tests: a label, a name field and a password field.

    gtk_target.py TITLE RECORD-FILE LABEL [SECRET]

The password field starts with SECRET, so a test can check that it is never read. Whenever a
field changes, the window writes its fields to RECORD-FILE (and once when it is shown), so the
test knows it is up and can read back what arrived.
"""
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def main():
    title, record, label_text = sys.argv[1:4]
    secret = sys.argv[4] if len(sys.argv) > 4 else ""

    window = Gtk.Window(title=title)
    window.set_default_size(360, 140)
    window.connect("destroy", Gtk.main_quit)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
    window.add(box)
    box.pack_start(Gtk.Label(label=label_text), False, False, 0)
    name = Gtk.Entry()
    box.pack_start(name, False, False, 0)
    password = Gtk.Entry()
    password.set_visibility(False)
    password.set_text(secret)
    box.pack_start(password, False, False, 0)

    def write(*_):
        temporary = record + ".new"
        with open(temporary, "w", encoding="utf-8") as out:
            out.write("name:" + name.get_text() + "\n")
            out.write("password:" + password.get_text() + "\n")
        os.replace(temporary, record)
        return False

    name.connect("changed", write)
    password.connect("changed", write)
    window.show_all()
    GLib.idle_add(write)
    Gtk.main()


if __name__ == "__main__":
    main()
