# SPDX-License-Identifier: GPL-3.0-or-later
"""The recorder driven the way a blind user's screen reader drives it.

Over the AT-SPI accessibility bus, as a real client: find the program and
its "Record" push button by name, press it and see a recording file appear
and grow, read the "Elapsed time" label and see it change (and hear it
change), stop through "Stop the recording" (ffprobe then reads the file),
press "Play", set the "Volume" slider's value and see the playing stream's
volume change on the sound server, and list the main window's objects in
reading order into the log. Keys of hidden or closed windows, and keys of
the main window while the overwrite question is open, do nothing. The level bars may announce their level at most
four times a second. Listening to the input while idle and being armed to
record by sound are read from the "File" label, and announced as they
change. The record key is checked while recording, the marker key marks it,
and the status line says "Recording", "Marker 1" and "Stopped" once each; after Stop nothing tells the reader
that the focus went into the hidden list. The settings and tag windows are
dialogs called by their titles, and no two keys of the main window share a
name. Every wait has a timeout and says what did not happen.

Usage (in a D-Bus session of its own, on an X display, PULSE_SERVER set):
    ScreenReaderClient.py PROGRAM WORK_DIR
"""

import json
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM_NAME = "vorel-recorder"
MAIN_WINDOW = "Vorel MP3 Recorder"
LEVEL_ANNOUNCEMENTS_PER_SECOND = 4
VOLUME_SET = 32768
VOLUME_FULL_SCALE = 65535  # the slider's; the server's full volume is 65536
LISTENING = "Listening to the input: nothing is recorded"
ARMED = "Armed: waiting for sound"


class Failure(Exception):
    pass


def pump():
    """Lets pyatspi deliver the events that came in."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, check, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not within {timeout:.0f} s")
        time.sleep(0.05)


def interfaces(accessible):
    return set(pyatspi.listInterfaces(accessible))


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def describe(accessible):
    """One line as a screen reader reads the object: name, role, content."""
    line = f"{accessible.name} | {accessible.getRoleName()}"
    kinds = interfaces(accessible)
    if "Text" in kinds:
        line += f" | text {text_of(accessible)!r}"
    if "Value" in kinds:
        value = accessible.queryValue()
        line += f" | value {value.currentValue:g} of {value.minimumValue:g}..{value.maximumValue:g}"
    if not showing(accessible):
        line += " | (hidden)"
    return line


def reading_order(accessible):
    """Every object under `accessible`, depth first, as a reader walks it."""
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from reading_order(child)


def find(root, name, role):
    found = pyatspi.findDescendant(root, lambda a: a is not None and a.name == name and a.getRole() == role)
    if found is None:
        raise Failure(f'no {role.value_nick} named "{name}" in "{root.name}"')
    return found


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f'"{button.name}" offers no press action, only {names}')
    if not action.doAction(names.index("Press")):
        raise Failure(f'pressing "{button.name}" was refused')


def recordings(folder):
    return sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".mp3"))


def probe(path):
    result = subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,channels:format=duration", "-of", "json", path],
        capture_output=True, text=True)
    if result.returncode != 0:
        return None
    data = json.loads(result.stdout)
    if not data.get("streams") or "duration" not in data.get("format", {}):
        return None
    return data


def program_stream(pid):
    """The program's playback stream on the server, as pactl lists it."""
    listed = subprocess.run(["pactl", "-f", "json", "list", "sink-inputs"], capture_output=True, text=True, check=True)
    for stream in json.loads(listed.stdout):
        if stream.get("properties", {}).get("application.process.id") == str(pid):
            return stream
    return None


def stream_volumes(stream):
    return [channel["value"] for channel in stream["volume"].values()]


class Heard:
    """What the client hears from the program while it listens."""

    def __init__(self):
        self.events = []  # (time, type, source name, detail)
        pyatspi.Registry.registerEventListener(
            self.take, "object:text-changed:insert", "object:property-change:accessible-value",
            "object:state-changed:focused")

    def take(self, event):
        try:
            source = event.source.name
            if event.type.startswith("object:state-changed:focused"):
                # Whom the focus went to, by role, when it went there.
                if not event.detail1:
                    return
                source = event.source.getRoleName()
        except Exception:  # an object gone meanwhile
            source = ""
        self.events.append((time.monotonic(), event.type, source, event.any_data))

    def focused_since(self, since):
        return [e[2] for e in self.events if e[1].startswith("object:state-changed:focused") and e[0] >= since]

    def of(self, source, kind, since=0.0, until=float("inf")):
        return [e for e in self.events if e[2] == source and e[1].startswith(kind) and since <= e[0] <= until]


def run(program, work, settings, driver):
    """Runs the program with these settings while the tone plays, and
    driver(recorder, out) drives it; ends it and checks that it ended well."""
    out = os.path.join(work, "out")
    config = os.path.join(work, "config")
    os.makedirs(out)
    os.makedirs(os.path.join(config, PROGRAM_NAME))
    with open(os.path.join(config, PROGRAM_NAME, "troviRecord.ini"), "w") as ini:
        ini.write(f"[output]\nformat=0\ndir={out}\n{settings}")

    # A tone in the sink whose monitor the program records by default, its
    # loudness swelling and fading three times a second so that the level
    # bars have news all the time; the low latency keeps the null sink
    # rendering in real time.
    tone = os.path.join(work, "tone.wav")
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:duration=60",
                    "-af", "tremolo=f=3:d=0.9", "-ac", "2", "-ar", "44100", tone], check=True)
    player = subprocess.Popen(["paplay", "--device=vsink", "--latency-msec=20", tone])
    log = open(os.path.join(work, "program.log"), "w")
    environment = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    recorder = subprocess.Popen([program], env=environment, stdout=log, stderr=subprocess.STDOUT)
    try:
        driver(recorder, out)
        recorder.send_signal(signal.SIGTERM)
        code = recorder.wait(timeout=30)
        if code != 0:
            raise Failure(f"the program ended with exit code {code}")
    except Exception:
        log.flush()
        with open(os.path.join(work, "program.log")) as said:
            print("The program said:\n" + said.read()[-6000:], file=sys.stderr)
        raise
    finally:
        for process in (recorder, player):
            if process.poll() is None:
                process.kill()
                process.wait()
        log.close()


def application_and_frame(recorder):
    def application():
        if recorder.poll() is not None:
            raise Failure(f"the program ended at start with exit code {recorder.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == PROGRAM_NAME:
                return app
        return None

    app = wait_for(f'the application "{PROGRAM_NAME}" on the accessibility bus', application)
    main = wait_for(f'its window "{MAIN_WINDOW}"',
                    lambda: pyatspi.findDescendant(app, lambda a: a is not None and a.name == MAIN_WINDOW
                                                   and a.getRole() == pyatspi.ROLE_FRAME))
    print(f'Found "{app.name}" and its frame "{main.name}"')
    return app, main


def stopped_growing(path, quiet_for=0.6):
    size = os.path.getsize(path)
    time.sleep(quiet_for)
    return os.path.getsize(path) == size


def drive(recorder, out):
    app, main = application_and_frame(recorder)
    heard = Heard()

    # Record.
    record = find(main, "Record", pyatspi.ROLE_PUSH_BUTTON)
    time_label = find(main, "Elapsed time", pyatspi.ROLE_LABEL)
    if record.getState().contains(pyatspi.STATE_CHECKED):
        raise Failure('"Record" is checked before anything was recorded')
    press(record)
    pressed_record = time.monotonic()
    wait_for('"Record" checked while recording', lambda: record.getState().contains(pyatspi.STATE_CHECKED))
    wait_for('"Recording" announced on the status line',
             lambda: any(e[3] == "Recording" for e in heard.of("Status", "object:text-changed:insert")))
    file = wait_for("a recording file in the output folder", lambda: (recordings(out) or [None])[0])
    first_size = os.path.getsize(file)
    wait_for(f"{file} growing beyond {first_size} bytes", lambda: os.path.getsize(file) > first_size)
    print(f"Recording into {file}")
    wait_for('the "Elapsed time" label showing', lambda: showing(time_label))
    first_time = text_of(time_label)
    later_time = wait_for(f'the "Elapsed time" label changing from {first_time!r}',
                          lambda: text_of(time_label) if text_of(time_label) not in (first_time, "00:00:00") else None)
    print(f'"Elapsed time" read {first_time!r}, then {later_time!r}')
    wait_for(f'the change to {later_time!r} announced',
             lambda: any(e[3] == later_time for e in heard.of("Elapsed time", "object:text-changed:insert")))
    wait_for("two seconds of recording", lambda: time.monotonic() - pressed_record > 2.0)

    # A marker, by the key a reader finds: the status line says it.
    press(find(main, "Add a marker", pyatspi.ROLE_PUSH_BUTTON))
    wait_for('"Marker 1" announced on the status line',
             lambda: any(e[3] == "Marker 1" for e in heard.of("Status", "object:text-changed:insert")))
    sheet = os.path.splitext(file)[0] + ".cue"
    wait_for(f"the CUE sheet {sheet} with the marker", lambda: os.path.exists(sheet)
             and open(sheet, encoding="utf-8").read().count("INDEX 01") == 2)
    wait_for("three seconds of recording", lambda: time.monotonic() - pressed_record > 3.0)

    # Stop the recording: the file is complete.
    pressed_stop = time.monotonic()
    press(find(main, "Stop the recording", pyatspi.ROLE_PUSH_BUTTON))
    recorded_for = time.monotonic() - pressed_stop + (pressed_stop - pressed_record)
    # The press runs from the program's event loop and the stop writes what
    # the capture still holds: the file is whole once it stops changing.
    wait_for(f"{file} to stop growing", lambda: stopped_growing(file))
    data = wait_for(f"ffprobe reading {file}", lambda: probe(file))
    duration = float(data["format"]["duration"])
    codec = data["streams"][0]["codec_name"]
    print(f"ffprobe: {codec}, {data['streams'][0]['channels']} channels, {duration:.2f} s "
          f"(pressed Stop {recorded_for:.2f} s after Record)")
    if codec != "mp3":
        raise Failure(f"the recording is {codec}, not MP3")
    if not 1.0 <= duration <= recorded_for + 1.5:
        raise Failure(f"the recording lasts {duration:.2f} s, not about the {recorded_for:.2f} s between the presses")
    wait_for('the "Elapsed time" label hidden again once the recording stopped', lambda: not showing(time_label))
    wait_for('"Stopped" announced on the status line',
             lambda: any(e[3] == "Stopped" for e in heard.of("Status", "object:text-changed:insert")))
    if record.getState().contains(pyatspi.STATE_CHECKED):
        raise Failure('"Record" still checked once the recording stopped')
    said = [e[3] for e in heard.of("Status", "object:text-changed:insert", pressed_record)]
    if said != ["Recording", "Marker 1", "Stopped"]:
        raise Failure(f"the status line said {said}, not Recording, Marker 1 then Stopped once each")
    still_nothing("the focus announced in a cell of the hidden list after Stop",
                  lambda: any(role in ("table cell", "table") for role in heard.focused_since(pressed_stop)))
    print(f"The status line said {said}; \"Record\" was checked while recording; the focus stayed put")

    # The level bars spoke while the sound came in, but never faster than
    # they may.
    for bar in ("Left input level", "Right input level"):
        spoken = heard.of(bar, "object:property-change:accessible-value", pressed_record,
                          pressed_record + recorded_for)
        allowed = recorded_for * LEVEL_ANNOUNCEMENTS_PER_SECOND + 2
        print(f'"{bar}" announced its level {len(spoken)} times in {recorded_for:.2f} s')
        if len(spoken) < 2:
            raise Failure(f'"{bar}" announced its level {len(spoken)} times while the level kept changing')
        if len(spoken) > allowed:
            raise Failure(f'"{bar}" announced its level {len(spoken)} times in {recorded_for:.2f} s, '
                          f"more than {allowed:.0f}")

    # Play it back (the stopped recording is the list's selected entry) and
    # set the volume through the bus.
    def playing():
        stream = program_stream(recorder.pid)
        return stream if stream and not stream.get("corked") else None

    press(find(main, "Play", pyatspi.ROLE_PUSH_BUTTON))
    before = stream_volumes(wait_for("the program's playback stream running on the sound server", playing))
    volume = find(main, "Volume", pyatspi.ROLE_SLIDER)
    value = volume.queryValue()
    value.currentValue = VOLUME_SET
    expected = round(VOLUME_SET * 65536 / VOLUME_FULL_SCALE)

    def set_on_server():
        stream = playing()
        return stream_volumes(stream) if stream and set(stream_volumes(stream)) == {expected} else None

    after = wait_for(f"the playing stream's volume at {expected} on the server (it was {before})", set_on_server)
    print(f"Volume set through the bus: the stream went from {before} to {after}")
    wait_for(f'the "Volume" slider reading {VOLUME_SET}', lambda: value.currentValue == VOLUME_SET)

    # What a reader finds in the main window, in reading order.
    print(f'The main window "{main.name}" in reading order (name | role | content):')
    keys = []
    for accessible in reading_order(main):
        print("  " + describe(accessible))
        if accessible.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON):
            keys.append(accessible.name)
    shared = sorted({name for name in keys if keys.count(name) > 1})
    if shared:
        raise Failure(f"keys of the main window share names: {shared}")
    press(find(main, "Stop", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the playback stopped", lambda: not showing(find(main, "Position", pyatspi.ROLE_SLIDER)))

    # The settings dialog is a dialog to the reader.
    press(find(main, "Settings", pyatspi.ROLE_PUSH_BUTTON))
    settings = find_showing(app, "Settings", pyatspi.ROLE_DIALOG, "the settings dialog showing as a dialog")
    press(find(settings, "Cancel", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the settings dialog closed", lambda: not showing(settings))

    hidden_windows_do_nothing(app, main)
    # The hidden list's "Clear the list" left the recording in it to play.
    press(find(main, "Play", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the recording playing again from the list", playing)
    press(find(main, "Stop", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the playback stopped", lambda: not playing())
    presses_wait_for_the_question(app, main, out, playing)


def find_showing(app, name, role, what):
    """A showing object of that name and role anywhere in the program."""
    return wait_for(what, lambda: pyatspi.findDescendant(
        app, lambda a: a is not None and a.name == name and a.getRole() == role and showing(a)))


def still_nothing(what, happened, seconds=1.5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        if happened():
            raise Failure(what)
        time.sleep(0.05)


def hidden_windows_do_nothing(app, main):
    """Keys of a window the user hid or closed are not pressed through the
    bus: a reader holding on to them from when they showed acts on nothing."""
    toggle = find(main, "Show or hide the recordings list", pyatspi.ROLE_PUSH_BUTTON)
    press(toggle)
    clear = find_showing(app, "Clear the list", pyatspi.ROLE_PUSH_BUTTON, 'the list\'s "Clear the list" key showing')
    press(toggle)
    wait_for("the recordings list hidden again", lambda: not showing(clear))
    press(clear)

    press(find(main, "Tags for new recordings", pyatspi.ROLE_PUSH_BUTTON))

    def tag_window():
        for window in app:
            if window is not None and window.name != MAIN_WINDOW and showing(window) and pyatspi.findDescendant(
                    window, lambda a: a is not None and "EditableText" in interfaces(a)):
                return window
        return None

    tags = wait_for("the tag window showing, with its fields", tag_window)
    if tags.getRole() != pyatspi.ROLE_DIALOG or tags.name != "Tags for new recordings":
        raise Failure(f'the tag window is a {tags.getRoleName()} named "{tags.name}", '
                      'not a dialog named "Tags for new recordings"')
    minimise = find(tags, "Minimise", pyatspi.ROLE_PUSH_BUTTON)
    press(find(tags, "Close", pyatspi.ROLE_PUSH_BUTTON))
    wait_for("the tag window closed", lambda: not showing(tags))
    press(minimise)
    still_nothing('"Minimise" on the closed tag window brought it up', lambda: showing(tags))
    print("Keys of the hidden list and the closed tag window did nothing")


def presses_wait_for_the_question(app, main, out, playing):
    """While the overwrite question is open, presses on the main window do
    nothing: no playback behind it, no settings dialog; "No" then leaves
    everything as it was."""
    # The next recording's name is the time of the press to the second:
    # every name of the next half minute is taken.
    now = time.time()
    taken = []
    for second in range(-2, 30):
        name = time.strftime("%d-%m--%H;%M;%S.mp3", time.localtime(now + second))
        path = os.path.join(out, name)
        if not os.path.exists(path):
            with open(path, "wb") as file:
                file.write(b"someone's recording")
            taken.append(path)
    press(find(main, "Record", pyatspi.ROLE_PUSH_BUTTON))
    question = wait_for("the overwrite question", lambda: pyatspi.findDescendant(
        app, lambda a: a is not None and a.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and showing(a)))
    print(f'The question is open: "{question.name}"')
    press(find(main, "Play", pyatspi.ROLE_PUSH_BUTTON))
    press(find(main, "Settings", pyatspi.ROLE_PUSH_BUTTON))
    still_nothing("Play behind the open question started a playback", playing, seconds=2.0)
    no = pyatspi.findDescendant(question, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                and a.name.replace("&", "") == "No")
    if no is None:
        raise Failure("the question has no \"No\" key")
    press(no)
    wait_for("the question closed", lambda: not showing(question))
    still_nothing("a playback started once the question closed", playing)
    if pyatspi.findDescendant(app, lambda a: a is not None and a.name == "Close without saving" and showing(a)):
        raise Failure('"Settings" behind the question opened the settings dialog')
    for path in taken:
        with open(path, "rb") as file:
            if file.read() != b"someone's recording":
                raise Failure(f"{path} was written into after No")
    print("Presses behind the open question did nothing; No left every file as it was")


def listening_and_armed(recorder, out):
    """Listening while idle and armed to record by sound are states a reader
    hears: the "File" label says each, and its changes are announced."""
    app, main = application_and_frame(recorder)
    heard = Heard()
    file_label = find(main, "File", pyatspi.ROLE_LABEL)
    wait_for(f'the "File" label reading {LISTENING!r}', lambda: showing(file_label) and text_of(file_label) == LISTENING)
    find_showing(app, LISTENING, pyatspi.ROLE_IMAGE, "the listening badge")
    print(f'Idle, the "File" label reads {LISTENING!r} and the badge of that name shows')

    press(find(main, "Record", pyatspi.ROLE_PUSH_BUTTON))
    wait_for(f'{ARMED!r} announced on "File" after Record',
             lambda: any(e[3] == ARMED for e in heard.of("File", "object:text-changed:insert")))
    if recordings(out):
        raise Failure(f"armed with no sound at the level, yet {recordings(out)} was written")
    print(f'Record: {ARMED!r} announced, nothing written')

    since = time.monotonic()
    press(find(main, "Stop the recording", pyatspi.ROLE_PUSH_BUTTON))
    wait_for(f'{LISTENING!r} announced on "File" again after Stop',
             lambda: any(e[3] == LISTENING for e in heard.of("File", "object:text-changed:insert", since)))
    print(f'Stop: {LISTENING!r} announced again')


def main():
    program, work = sys.argv[1], sys.argv[2]
    try:
        run(program, os.path.join(work, "recording"), "", drive)
        # The tone never reaches 0 dBFS: armed, the recorder waits.
        run(program, os.path.join(work, "listening"), "[monitor]\nenable=1\n[trigger]\nenable=1\nlevel=0\n",
            listening_and_armed)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
