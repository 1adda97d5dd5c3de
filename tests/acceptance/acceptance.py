"""Acceptance tests in a real X server: the program is driven with real mouse
presses and key strokes and read through its accessibility interface.

Usage: acceptance.py PROGRAM TEST
"""

import os
import subprocess
import sys
import time

import harness
from harness import (Failure, application, centre, expect_text, extents, find, role, showing,
                     text_of, wait_for, walk)


class Program:
    """One running instance and its window as a screen reader sees it."""

    def __init__(self, session, *args, **start):
        self.session = session
        self.process = session.start_program(*args, **start)
        self.app = application(self.process.pid)
        self.window = wait_for("the main window", lambda: next(
            (w for w in self.app if w is not None and w.name == "Bandwise" and showing(w)), None))

    def control(self, name, roles=None, within=None):
        return find(within or self.window, name, roles)

    def page(self, name):
        """Shows a page with its navigation button and returns the page."""
        self.press(self.control(name, {"push button"}))
        return wait_for(f"the page {name!r}", lambda: next(
            (p for p in self.window if p is not None and p.name == name and role(p) != "push button"
             and showing(p)), None))

    def press(self, node):
        self.session.click(*centre(node))

    def press_at(self, node, x, y):
        """A press at a point given in the control's own coordinates."""
        left, top, _, _ = extents(node)
        self.session.click(left + x, top + y)

    def enter(self, field, text):
        """Replaces a field's text by typing, as a user does."""
        self.press(field)
        wait_for(f"the focus in {field.name!r}",
                 lambda: field.getState().contains(harness.pyatspi.STATE_FOCUSED))
        # Ctrl+A would reach the key filter as a character; these keys do not.
        self.session.key("End", "shift+Home")
        self.session.type(text)
        expect_text(field, text)


def nearest(color, palette):
    return min(palette, key=lambda c: sum((a - b) ** 2 for a, b in zip(color, palette[c])))


def four_band_swatches(session, program, page):
    """Chooses four bands on the Color Code page; its four swatch rows, a
    screenshot of the page as it then is, the twelve swatch colours as the
    screen shows them in the multiplier row, and that row's width."""
    program.press(program.control("4-band", {"radio button"}, page))
    rows = [program.control(name, {"filler"}, page)
            for name in ("First Digit", "Second Digit", "Multiplier", "Tolerance")]
    shot = session.screenshot()
    left, top, width, _ = extents(rows[2])
    palette = {c: shot.pixel(left + 25 * (c - 1) + 12, top + 5) for c in range(1, 13)}
    return rows, shot, palette, width


# ---- the tests -------------------------------------------------------------

def color_code(session):
    """Four bands picked on the swatches: value, E-series and the painted bands."""
    program = Program(session)
    page = program.control("Color Code", {"filler"})
    rows, shot, palette, width = four_band_swatches(session, program, page)
    if width != 300:
        raise Failure(f"the multiplier row is {width} pixels wide")
    if len(set(palette.values())) != 12:
        raise Failure(f"the swatch row does not show twelve colours: {palette}")

    # Yellow, violet, red, gold: 4.7 kΩ, 5 %.
    picks = [5, 8, 3, 11]
    resistor = program.control("Resistor", {"filler"}, page)
    band_left = [148, 185, 215, 296]  # where each band is drawn on the resistor
    band_top = [111, 117, 117, 117]
    rx, ry, _, _ = extents(resistor)
    body = [shot.pixel(rx + x + 10, ry + y + 2) for x, y in zip(band_left, band_top)]
    for row, color in zip(rows, picks):
        program.press_at(row, 25 * (color - 1) + 12, 30)

    fields = {name: program.control(name, {"text"}, page)
              for name in ("Value", "Tolerance", "E 24:", "E 48:")}
    expect_text(fields["Value"], "4.7 kΩ")
    expect_text(fields["Tolerance"], "5 %")
    expect_text(fields["E 24:"], "4.7 kΩ")
    expect_text(fields["E 48:"], "4.64 kΩ")

    # Each band is painted at its place, in the picked colour, over the bare body.
    time.sleep(0.2)
    shot = session.screenshot()
    for i, color in enumerate(picks):
        seen = shot.pixel(rx + band_left[i] + 10, ry + band_top[i] + 2)
        if seen == body[i] or nearest(seen, palette) != color:
            raise Failure(f"band {i + 1} shows {seen}, expected the colour of swatch {color} "
                          f"{palette[color]} (bare body {body[i]})")


def smd_keyboard(session):
    """An SMD code typed while the Color Code page is shown is decoded on the SMD page."""
    program = Program(session)
    chip_before = chip_light_pixels(program)
    program.page("Color Code")
    session.type("472")
    session.key("Return")
    page = program.page("SMD Resistor")
    expect_text(program.control("Value", {"text"}, page), "4.7 kΩ")
    chip_after = chip_light_pixels(program)
    if chip_before != 0 or chip_after < 200:
        raise Failure(f"the code is not printed on the chip: {chip_before} light pixels before, "
                      f"{chip_after} after")


def chip_light_pixels(program):
    """Light pixels inside the black body of the chip picture."""
    page = program.page("SMD Resistor")
    x, y, _, _ = extents(program.control("Chip", {"filler"}, page))
    time.sleep(0.2)
    shot = program.session.screenshot()
    return sum(1 for px in range(x + 151, x + 351, 2) for py in range(y + 84, y + 212, 2)
               if min(shot.pixel(px, py)) > 128)


def series_parallel(session):
    """Two values totalled in series, then in parallel."""
    program = Program(session)
    page = program.page("Series / Parallel")
    program.enter(program.control("R1", {"text"}, page), "100")
    program.enter(program.control("R2", {"text"}, page), "50")
    total = program.control("R Total", {"text"}, page)
    calculate = program.control("Calculate", {"push button"}, page)
    program.press(calculate)
    expect_text(total, "150 Ω")
    program.press(program.control("Parallel", {"radio button"}, page))
    program.press(calculate)
    expect_text(total, "33.333 Ω")


def series_parallel_find(session):
    """The Find group by keyboard alone: Tab to the target, type it, Enter finds, Down
    goes to the first answer and Enter puts it into R1 and R2 and calculates."""
    program = Program(session)
    page = program.page("Series / Parallel")
    program.press(program.control("Calculate", {"push button"}, page))
    session.key("Tab")
    target = program.control("Target", {"text"}, page)
    wait_for("the focus in the target",
             lambda: target.getState().contains(harness.pyatspi.STATE_FOCUSED))
    session.type("5k4321")
    session.key("Return")
    table = program.control("Results", None, page)
    find(table, "27 kΩ ‖ 6.8 kΩ")
    session.key("Down")
    expect_text(program.control("R1", {"text"}, page), "0")
    session.key("Return")
    expect_text(program.control("R1", {"text"}, page), "27")
    expect_text(program.control("R2", {"text"}, page), "6.8")
    expect_text(program.control("R Total", {"text"}, page), "5.432 kΩ")


def color_code_typed_value(session):
    """A value typed into the Value field with Enter picks and paints its bands."""
    program = Program(session)
    page = program.control("Color Code", {"filler"})
    _, _, palette, _ = four_band_swatches(session, program, page)

    program.enter(program.control("Value", {"text"}, page), "4k7")
    session.key("Return")
    expect_text(program.control("Tolerance", {"text"}, page), "5 %")
    expect_text(program.control("E 24:", {"text"}, page), "4.7 kΩ")
    expect_text(program.control("Value", {"text"}, page), "4.7 kΩ")

    # Yellow, violet, red and gold painted on the resistor, as if picked.
    resistor = program.control("Resistor", {"filler"}, page)
    rx, ry, _, _ = extents(resistor)
    time.sleep(0.2)
    shot = session.screenshot()
    for i, (x, y, color) in enumerate(zip([148, 185, 215, 296], [111, 117, 117, 117],
                                          [5, 8, 3, 11])):
        seen = shot.pixel(rx + x + 10, ry + y + 2)
        if nearest(seen, palette) != color:
            raise Failure(f"band {i + 1} shows {seen}, expected swatch {color} {palette[color]}")


def keys_without_characters(session):
    """Delete edits the values (X11 gives it a text of its own); Alt+5 types nothing."""
    program = Program(session)
    page = program.page("Series / Parallel")
    r1 = program.control("R1", {"text"}, page)
    program.enter(r1, "123")
    session.key("Home", "Delete")
    expect_text(r1, "23")
    session.key("alt+5")
    session.key("End", "shift+Home", "Delete")
    expect_text(r1, "")
    program.press(program.control("Calculate", {"push button"}, page))
    expect_text(program.control("R Total", {"text"}, page), "Error")

    smd = program.page("SMD Resistor")
    program.press(program.control("Clear", {"push button"}, smd))
    program.page("Help / About")
    session.key("alt+5")
    session.type("472")
    program.page("SMD Resistor")
    program.press(program.control("Show", {"push button"}, smd))
    expect_text(program.control("Value", {"text"}, smd), "4.7 kΩ")


def about(session):
    """The About page's title carries the name and the version."""
    program = Program(session)
    page = program.page("Help / About")
    program.control("Bandwise 1.1", {"label"}, page)
    if program.window.name != "Bandwise":
        raise Failure(f"the window is called {program.window.name!r}")


def photo(session):
    """A colour JPEG loaded through the real file dialog; the readout under the mouse."""
    documents = os.path.join(session.home, "Documents")
    os.mkdir(documents)
    path = os.path.join(session.home, "two colours.jpg")
    # Left half orange, right half blue; flat areas keep their colour in a JPEG.
    subprocess.run(["convert", "-size", "640x360", "xc:#2020F2", "-fill", "#EDBE0E", "-draw",
                    "rectangle 0,0 319,359", "-quality", "100", path], check=True)
    program = Program(session)
    page = program.page("Picture Analyzer")
    program.press(program.control("Load", {"push button"}, page))

    dialog = wait_for("the open dialog", lambda: next(
        (w for w in program.app if w is not None and role(w) == "dialog" and showing(w)), None))
    # It opens in the program's own folder, which the start created.
    folder = find(dialog, "Look in:", {"label"})
    look_in = [n for n in walk(dialog) if role(n) == "combo box" and beside(folder, n)]
    wanted = os.path.join(documents, "Corvane", "Bandwise")
    if len(look_in) != 1 or look_in[0].name.rstrip("/") != wanted:
        raise Failure(f"the dialog opens in {[n.name for n in look_in]}, not in {wanted}")
    name_field = find(dialog, "File name:", {"text"})
    program.enter(name_field, path)
    session.key("Return")
    wait_for("the dialog to close", lambda: not showing(dialog) or dialog.name is None)

    photo_view = program.control("Photo", {"filler"}, page)
    readouts = {name: readout(page, name) for name in ("Red:", "Green:", "Blue:", "Pixel color")}
    x, y, _, _ = extents(photo_view)
    for spot, expected, color_name in (((100, 150), (0xED, 0xBE, 0x0E), "Orange"),
                                       ((400, 150), (0x20, 0x20, 0xF2), "Blue")):
        session.move(x + 1 + spot[0], y + 1 + spot[1])
        time.sleep(0.2)
        shown = session.screenshot().pixel(x + 1 + spot[0], y + 1 + spot[1])
        # The readout is the pixel on the screen, and that is the file's colour.
        for channel, caption in enumerate(("Red:", "Green:", "Blue:")):
            expect_text(readouts[caption], str(shown[channel]))
        if any(abs(a - b) > 4 for a, b in zip(shown, expected)):
            raise Failure(f"the photo shows {shown} where the file holds {expected}")
        expect_text(readouts["Pixel color"], color_name)


def load_photo(program, page, path):
    program.press(program.control("Load", {"push button"}, page))
    dialog = file_dialog(program)
    program.enter(find(dialog, "File name:", {"text"}), path)
    program.session.key("Return")
    wait_for("the dialog to close", lambda: not showing(dialog) or dialog.name is None)


def photo_reading(session):
    """A drag along the sample photo's resistor picks its bands; a double-click on a
    plain grey picture says that nothing was found and leaves the picks."""
    program = Program(session)
    page = program.page("Picture Analyzer")
    photo_view = program.control("Photo", {"filler"}, page)
    x, y, _, _ = extents(photo_view)
    # From one end of the sample's body to the other, pressed down all the way.
    session.move(x + 1 + 110, y + 1 + 149)
    session.xdotool("mousedown", 1)
    session.move(x + 1 + 250, y + 1 + 150)
    session.move(x + 1 + 390, y + 1 + 149)
    session.xdotool("mouseup", 1)
    fields = {name: program.control(name, {"text"}, page) for name in ("Value", "Tolerance")}
    expect_text(fields["Value"], "1 kΩ")
    expect_text(fields["Tolerance"], "10 %")
    # Each row's marker stands on the swatch picked: brown, black, red, silver.
    rows = [program.control(name, {"filler"}, page)
            for name in ("First Digit", "Second Digit", "Multiplier", "Tolerance")]
    for row, color in zip(rows, (2, 1, 3, 12)):
        rx, ry, _, rh = extents(row)
        markers = [n for n in walk(page) if role(n) == "label"
                   and text_of(n).strip() in ("1", "2", "3", "4", "5", "6")
                   and ry <= extents(n)[1] + extents(n)[3] // 2 <= ry + rh]
        if len(markers) != 1 or abs(extents(markers[0])[0] - (rx + 25 * color)) > 25:
            raise Failure(f"the marker of {row.name!r} is not on swatch {color}: "
                          f"{[(text_of(m), extents(m)) for m in markers]} (row at {rx})")

    grey = os.path.join(session.home, "grey.jpg")
    # A colour JPEG (a grey one would hold 8 bits a pixel, which the page refuses).
    subprocess.run(["convert", "-size", "640x360", "xc:#808080", "-type", "TrueColor",
                    "-quality", "95", grey], check=True)
    load_photo(program, page, grey)
    session.move(x + 1 + 300, y + 1 + 150)
    session.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    message = wait_for("the message", lambda: next(
        (n for w in program.app if w is not None and showing(w)
         for n in walk(w) if role(n) == "label" and n.name == "No resistor bands found here."),
        None))
    session.key("Return")
    wait_for("the message to close", lambda: not showing(message) or message.name is None)
    expect_text(fields["Value"], "1 kΩ")
    expect_text(fields["Tolerance"], "10 %")


def photo_readings_menu(session):
    """A double-click on the sample photo reads it and says so to a screen reader; a
    right-click offers the readings, and choosing the second enters it in the band
    entry."""
    program = Program(session)
    page = program.page("Picture Analyzer")
    photo_view = program.control("Photo", {"filler"}, page)
    x, y, _, _ = extents(photo_view)
    session.move(x + 1 + 60, y + 1 + 60)
    session.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    best = "Read: Brown Black Red Silver, 1 kΩ 10 %, "
    wait_for("the reading's description", lambda: photo_view.description.startswith(best))
    fields = {name: program.control(name, {"text"}, page) for name in ("Value", "Tolerance")}
    expect_text(fields["Value"], "1 kΩ")

    # The menu opens at the pointer with no item active: down twice is the second.
    session.click(x + 1 + 60, y + 1 + 60, button=3)
    time.sleep(0.5)
    session.key("Down", "Down", "Return")
    second = wait_for("the description of another reading", lambda: (
        photo_view.description if photo_view.description.startswith("Read: ")
        and not photo_view.description.startswith(best) else None))
    # "Read: colours, value unit tolerance %, confidence %"
    shown = second.split(", ")[1].split()
    expect_text(fields["Value"], " ".join(shown[:2]))
    expect_text(fields["Tolerance"], " ".join(shown[2:4]))


def picture_dialogs(session):
    """The picture dialogs show each filter's text once and list the files it names; a
    name saved without an extension takes that of the filter chosen."""
    folder = os.path.join(session.home, "Documents", "Corvane", "Bandwise")
    os.makedirs(folder)
    for name in ("resistor.jpeg", "sample.bmp", "notes.txt"):
        open(os.path.join(folder, name), "w").close()
    program = Program(session)

    page = program.page("Picture Analyzer")
    program.press(program.control("Load", {"push button"}, page))
    dialog = file_dialog(program)
    kind = file_types(dialog, ["All (*.jpg;*.jpeg;*.bmp;)", "JPEG Image File (*.jpg)",
                               "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"])
    listed(dialog, {"resistor.jpeg", "sample.bmp"})
    choose(program, kind, 3)
    listed(dialog, {"sample.bmp"})
    session.key("Escape")
    wait_for("the dialog to close", lambda: not showing(dialog) or dialog.name is None)

    page = program.page("SMD Resistor")
    session.type("472")
    program.press(program.control("Save", {"push button"}, page))
    dialog = file_dialog(program)
    kind = file_types(dialog, ["JPEG Image File (*.jpg)", "Bitmaps (*.bmp)"])
    choose(program, kind, 1)
    program.enter(find(dialog, "File name:", {"text"}), "chip")
    session.key("Return")
    saved = os.path.join(folder, "chip.bmp")
    wait_for("chip.bmp", lambda: os.path.exists(saved) and os.path.getsize(saved) == 450054)
    with open(saved, "rb") as f:
        if f.read(2) != b"BM":
            raise Failure("chip.bmp is no BMP file")
    if set(os.listdir(folder)) != {"resistor.jpeg", "sample.bmp", "notes.txt", "chip.bmp"}:
        raise Failure(f"the folder holds {sorted(os.listdir(folder))}")


def file_dialog(program):
    return wait_for("a file dialog", lambda: next(
        (w for w in program.app if w is not None and role(w) == "dialog" and showing(w)), None))


def file_types(dialog, expected):
    """The filter chooser, once it offers exactly these filters."""
    kind = find(dialog, expected[0], {"combo box"})
    items = [n.name for n in walk(kind, only_showing=False) if role(n) == "list item"]
    if items != expected:
        raise Failure(f"the dialog offers the filters {items}, expected {expected}")
    return kind


def choose(program, kind, steps):
    """Picks a filter further down the chooser, with the keyboard as a user does."""
    wanted = [n.name for n in walk(kind, only_showing=False) if role(n) == "list item"][steps]
    program.press(kind)
    time.sleep(0.3)
    program.session.key(*["Down"] * steps, "Return")
    wait_for(f"the filter {wanted!r}", lambda: kind.name == wanted)


def listed(dialog, expected):
    """Waits until the dialog lists exactly these files."""
    def names():
        view = next(n for n in walk(dialog) if role(n) == "tree" and n.name == "Files")
        nodes = list(walk(view))
        columns = sum(1 for n in nodes if role(n) == "table column header")
        last[:] = [{n.name for n in [n for n in nodes if role(n) == "table cell"][::columns]}]
        return last[0] == expected
    last = []
    try:
        wait_for(f"the files {sorted(expected)}", names)
    except Failure:
        raise Failure(f"the dialog lists {sorted(last[-1])}, expected {sorted(expected)}") from None


def save_over_file_size_limit(session):
    """Under a file size limit (ulimit -f) a save that outgrows it is reported with the
    system's reason by the general error report, and the program lives on; the old file
    stays and no temporary is left beside it."""
    folder = os.path.join(session.home, "pictures")
    os.mkdir(folder)
    path = os.path.join(folder, "chip.bmp")
    with open(path, "w") as old:
        old.write("keep me")
    program = Program(session, file_size_limit=64 * 1024)  # the BMP is 450 054 bytes
    page = program.page("SMD Resistor")
    session.type("472")
    session.key("Return")
    expect_text(program.control("Value", {"text"}, page), "4.7 kΩ")
    program.press(program.control("Save", {"push button"}, page))
    dialog = wait_for("the save dialog", lambda: next(
        (w for w in program.app if w is not None and role(w) == "dialog" and showing(w)), None))
    program.enter(find(dialog, "File name:", {"text"}), path)
    session.key("Return")

    def report():
        if program.process.poll() is not None:
            raise Failure(f"the program ended ({program.process.returncode}) while saving")
        return next((n for w in program.app if w is not None and showing(w)
                     for n in walk(w) if role(n) == "label" and "File too large" in n.name),
                    None)
    shown = wait_for("the error report", report)
    if path not in shown.name:
        raise Failure(f"the report does not name the file: {shown.name!r}")
    with open(path) as kept:
        if kept.read() != "keep me":
            raise Failure("the old file was changed")
    if os.listdir(folder) != ["chip.bmp"]:
        raise Failure(f"the folder holds {os.listdir(folder)}")
    if program.process.poll() is not None:
        raise Failure("the program ended after the report")


def readout(page, name):
    """A value named by its caption: the label of that name that is not the caption."""
    def probe():
        hits = [n for n in walk(page) if role(n) == "label" and n.name == name
                and text_of(n) != name]
        return hits[0] if len(hits) == 1 else None
    return wait_for(f"the readout {name!r}", probe)


def second_start(session):
    """A second start exits after its retry, without a window, and leaves the first alone."""
    first = Program(session)
    started = time.monotonic()
    second = session.start_program()
    while second.poll() is None:
        if session.windows_of(second.pid):
            raise Failure("the second start showed a window")
        if time.monotonic() - started > 15:
            raise Failure("the second start did not end")
        time.sleep(0.1)
    elapsed = time.monotonic() - started
    if second.returncode != 0:
        raise Failure(f"the second start ended with code {second.returncode}: "
                      f"{second.stderr.read().decode(errors='replace')}")
    if elapsed < 1.9:
        raise Failure(f"the second start ended after {elapsed:.1f} s, without its retry")
    if first.process.poll() is not None or not session.windows_of(first.process.pid):
        raise Failure("the first instance lost its window")
    # The first instance still answers.
    program_value = first.control("Value", {"text"}, first.control("Color Code", {"filler"}))
    expect_text(program_value, "0 Ω")


PAGES = ("Color Code", "Picture Analyzer", "SMD Resistor", "Series / Parallel", "Help / About")


def layout(program):
    """Every showing control of every page, with its place in the window."""
    wx, wy, ww, wh = extents(program.window)
    controls = []
    for name in PAGES:
        page = program.page(name)
        for node in walk(page):
            x, y, w, h = extents(node)
            controls.append((name, role(node), node.name, (x - wx, y - wy, w, h)))
    program.page("Color Code")
    return (ww, wh), controls


def window_picture(program):
    """The window's pixels as a Picture, once the last page change has painted."""
    time.sleep(0.5)
    wx, wy, ww, wh = extents(program.window)
    data = subprocess.run(["import", "-window", "root", "-crop", f"{ww}x{wh}+{wx}+{wy}",
                           "-depth", "8", "ppm:-"], env=program.session.env,
                          capture_output=True, check=True).stdout
    return harness.Picture(data)


def command_line(session):
    """Qt's own options on the command line change nothing: the window is that of a plain
    start."""
    stylesheet = os.path.join(session.tmp, "red.qss")
    with open(stylesheet, "w") as f:
        f.write("* { background: red; color: red; }\n")
    plain = None
    for args in ((), ("-reverse",), ("-stylesheet", stylesheet), ("-style", "windows")):
        program = Program(session, *args)
        picture = window_picture(program)
        session.stop(program.process)
        if plain is None:
            plain = picture
        elif (picture.width, picture.height, picture.pixels) != (
                plain.width, plain.height, plain.pixels):
            raise Failure(f"{' '.join(args)} changes the window")


def high_dpi(session):
    """At 192 dpi the whole window is twice the size, and looks as it does at 96."""
    plain = Program(session)
    size, controls = layout(plain)
    picture = window_picture(plain)
    session.stop(plain.process)

    session.set_resources("Xft.dpi:\t192\n")
    scaled = Program(session)
    scaled_size, scaled_controls = layout(scaled)
    if scaled_size != (2 * size[0], 2 * size[1]) or size != (1008, 729):
        raise Failure(f"the window is {scaled_size[0]} x {scaled_size[1]} at 192 dpi, "
                      f"{size[0]} x {size[1]} at 96")
    if [c[:3] for c in controls] != [c[:3] for c in scaled_controls]:
        raise Failure("the pages show other controls at 192 dpi")
    problems = [f"{page}: {kind} {name!r} is at {box2}, not at twice {box}"
                for (page, kind, name, box), (_, _, _, box2) in zip(controls, scaled_controls)
                if box2 != tuple(2 * v for v in box)]
    if problems:
        raise Failure("\n".join(problems))

    # Halved, the scaled window shows the same pixels; only the edges of
    # letters and rounded corners, drawn at the finer size, differ. The
    # drawing is the same pixel for pixel: each of its pixels is a square.
    halved = window_picture(scaled).halved()
    close = sum(1 for y in range(picture.height) for x in range(picture.width)
                if max(abs(a - b) for a, b in zip(picture.pixel(x, y), halved.pixel(x, y))) <= 24)
    share = close / (picture.width * picture.height)
    if share < 0.985:
        raise Failure(f"only {share:.1%} of the halved window matches the window at 96 dpi")
    left, top, width, height = next(box for page, kind, name, box in controls
                                    if (page, name) == ("Color Code", "Resistor"))
    changed = sum(1 for y in range(top, top + height) for x in range(left, left + width)
                  if picture.pixel(x, y) != halved.pixel(x, y))
    if changed:
        raise Failure(f"{changed} pixels of the resistor drawing differ at 192 dpi")

    # The readout names the photo's own pixel under the mouse, also where the
    # mouse stands between two of them: here on the right half of a pixel
    # whose right neighbour differs.
    page = scaled.page("Picture Analyzer")
    x0, y0, _, _ = extents(scaled.control("Photo", {"filler"}, page))
    x0, y0 = x0 + 2, y0 + 2  # inside the border
    time.sleep(0.3)
    shot = session.screenshot()
    y = y0 + 2 * 150 + 1
    x = next(x0 + 2 * i + 1 for i in range(20, 480)
             if shot.pixel(x0 + 2 * i, y) != shot.pixel(x0 + 2 * i + 2, y))
    session.move(x, y)
    for channel, caption in enumerate(("Red:", "Green:", "Blue:")):
        expect_text(readout(page, caption), str(shot.pixel(x, y)[channel]))


high_dpi.screen = "2560x1600"


INTERACTIVE = {"push button", "radio button", "text", "panel", "check box", "combo box",
               "spin button", "slider", "toggle button"}


def accessible_names(session):
    """Every input, result field, button and radio item has a name to announce, and each
    field's name is the caption shown beside it."""
    program = Program(session)
    # Six bands, so that every picker row is shown.
    program.press(program.control("6-band", {"radio button"}))
    problems = []
    for name in ("Color Code", "Picture Analyzer", "SMD Resistor", "Series / Parallel",
                 "Help / About"):
        page = program.page(name)
        if name == "SMD Resistor":  # shows the letter keys too
            program.press(program.control("EIA-96", {"radio button"}, page))
            find(page, "Z", {"push button"})
        nodes = list(walk(page))
        labels = [n for n in nodes if role(n) == "label" and n.name]
        for node in nodes:
            kind = role(node)
            if kind in INTERACTIVE and not node.name.strip():
                problems.append(f"{name}: a {kind} at {extents(node)} has no name")
            if kind == "text" and node.name != "Description" and not any(
                    label.name == node.name and beside(label, node) for label in labels):
                problems.append(f"{name}: the field {node.name!r} has no caption of that text "
                                f"beside it")
        # A picker row is a row of swatches that takes presses: it is named by its caption.
        for label in labels:
            rows = [n for n in nodes if role(n) == "filler" and same_row(label, n)
                    and extents(n)[2] >= 250]
            for row in rows:
                if row.name != label.name:
                    problems.append(f"{name}: the picker row beside {label.name!r} is "
                                    f"named {row.name!r}")
    if problems:
        raise Failure("\n".join(problems))


def beside(label, field):
    """The caption sits just above the field or just left of it."""
    lx, ly, lw, lh = extents(label)
    fx, fy, fw, fh = extents(field)
    above = 0 <= fy - (ly + lh) <= 12 and lx < fx + fw and fx < lx + lw + 40
    left = 0 <= fx - (lx + lw) <= 40 and abs((ly + lh / 2) - (fy + fh / 2)) <= 12
    return above or left


def same_row(label, node):
    lx, ly, lw, lh = extents(label)
    nx, ny, nw, nh = extents(node)
    return ny <= ly and ly + lh <= ny + nh and nx > lx + lw


TESTS = {f.__name__: f for f in (color_code, smd_keyboard, photo, series_parallel,
                                 series_parallel_find, color_code_typed_value,
                                 keys_without_characters, about, second_start,
                                 accessible_names, command_line,
                                 picture_dialogs, high_dpi, save_over_file_size_limit,
                                 photo_reading, photo_readings_menu)}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in TESTS:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM {{{','.join(TESTS)}}}")
    test = TESTS[sys.argv[2]]
    with harness.Session(sys.argv[1], getattr(test, "screen", "1280x800")) as session:
        try:
            test(session)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()
