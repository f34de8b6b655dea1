#!/usr/bin/env python3
"""Every command's JSON held against its schema in schemas/.

The real trvl runs each request of a table, each in an empty directory of
its own, and its document must follow the command's schema; where a case
says what it is there for (a triple high, the last day a chart reaches), the
document must show it. The documents of broken/ each break their schema in
one place and must be refused there, so a schema that lets everything
through fails too.

ctest runs one class at a time, with TRVL (the built program) and
TRIVELO_SCHEMAS (the folder of the schemas) in the environment. The
schemas are JSON Schema draft 2020-12, read by python3-jsonschema: by its
RefResolver up to 4.17 (Debian 12 has 4.10), by the referencing registry
after.
"""

import json
import os
import pathlib
import subprocess
import tempfile
import unittest

import jsonschema

SCHEMAS = pathlib.Path(os.environ["TRIVELO_SCHEMAS"])
TRVL = os.environ["TRVL"]
BROKEN = pathlib.Path(__file__).resolve().parent / "broken"


def schema_files():
    return {path.as_uri(): json.loads(path.read_text()) for path in SCHEMAS.glob("*.schema.json")}


def validator(command):
    """The validator of a command's documents, its references to the other
    files of schemas/ found among them."""
    documents = schema_files()
    root = {"$ref": (SCHEMAS / f"{command}.schema.json").as_uri()}
    checker = jsonschema.FormatChecker()
    try:
        from referencing import Registry, Resource
    except ImportError:
        resolver = jsonschema.RefResolver("", root, store=documents)
        return jsonschema.Draft202012Validator(root, resolver=resolver, format_checker=checker)
    registry = Registry().with_resources(
        (uri, Resource.from_contents(document)) for uri, document in documents.items())
    return jsonschema.Draft202012Validator(root, registry=registry, format_checker=checker)


def pointer(path):
    return "".join(f"/{step}" for step in path)


def error_places(errors):
    """The JSON pointer of every error, those inside anyOf and the like
    included."""
    places = set()
    for error in errors:
        places.add(pointer(error.absolute_path))
        places |= error_places(error.context)
    return places


def at(document, place):
    for step in place.strip("/").split("/"):
        document = document[int(step)] if isinstance(document, list) else document[step]
    return document


def names_record(name, birthdate):
    return name.ljust(23).encode("cp437") + birthdate.ljust(10).encode("cp437") + b" " * 95


def run_trvl(arguments, names=None):
    """The document trvl writes for the arguments in an empty directory (with
    NAMES.DAT holding names when given)."""
    with tempfile.TemporaryDirectory() as directory:
        if names is not None:
            pathlib.Path(directory, "NAMES.DAT").write_bytes(names)
        run = subprocess.run([TRVL, *arguments], cwd=directory, capture_output=True, timeout=120,
                             env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}, check=False)
    if run.returncode != 0:
        raise AssertionError(f"trvl {' '.join(arguments)}: status {run.returncode}: "
                             f"{run.stderr.decode(errors='replace')}")
    return json.loads(run.stdout)


class Documents(unittest.TestCase):
    command = None

    def check(self, cases, names=None):
        """Each case: what it is, trvl's arguments after the command and
        what its document must show (JSON pointer: value)."""
        valid = validator(self.command)
        for label, arguments, shows in cases:
            with self.subTest(label, arguments=" ".join(arguments)):
                document = run_trvl([self.command, *arguments, "-f", "json"], names)
                self.assertIsNone(self.first_error(valid, document))
                for place, value in shows.items():
                    self.assertEqual(at(document, place), value, place)

    @staticmethod
    def first_error(valid, document):
        error = jsonschema.exceptions.best_match(valid.iter_errors(document))
        return None if error is None else f"{pointer(error.absolute_path)}: {error.message[:300]}"


class ChartDocuments(Documents):
    command = "chart"

    def test_one_person(self):
        self.check([
            ("a month", ["Ann Lee", "1970-01-01", "--from", "1995-06-09", "--days", "40"],
             {"/to": "1995-07-18", "/days/2/critical": ["P+"]}),
            ("the worked example", ["A", "1943-03-09", "--from", "1972-07-11", "--days", "3"],
             {"/days/0/days_lived": 10717, "/days/0/cycles/physical/percent": -27.0}),
            ("the birthdate, every mark", ["A", "1970-01-01", "--from", "1970-01-01", "--days", "2"],
             {"/days/0/critical": ["E*", "P+", "I+"],
              "/days/0/special": ["**** HAPPY NEW YEAR ****", "** HAPPY 0 BIRTHDAY **"]}),
            # 53 days hold every place of each cycle, the longest included.
            ("every place of every cycle",
             ["Ann Lee", "1970-01-01", "--from", "1995-06-09", "--days", "53", "--cycles", "all"],
             {"/days/0/cycles/intuitive/position": None}),
            ("some of the cycles",
             ["Ann Lee", "1970-01-01", "--days", "5", "--cycles", "E,spiritual"], {}),
            ("before the birthdate, a Friday the 13th among the days",
             ["Ann", "1990-05-17", "--from", "1990-04-01", "--days", "60", "--cycles", "all"],
             {"/days/0/days_lived": -46, "/days/0/cycles/aesthetic": None,
              "/days/12/special": ["** BEWARE??? FRIDAY THE THIRTEENTH **"],
              "/days/46/special": ["** HAPPY 0 BIRTHDAY **"]}),
            ("an entry of NAMES.DAT", ["@1", "--from", "1776-07-04", "--to", "1776-07-10"],
             {"/person": {"name": "Ann Lee", "birthdate": "1776-07-04"}}),
        ], names=names_record("Ann Lee", "07041776"))

    def test_several_persons(self):
        eight = [a for n in range(8) for a in (f"P{n}", f"19{50 + n}-0{n + 1}-1{n}")]
        self.check([
            ("two, one not born yet",
             ["Ann", "1990-05-17", "Bob", "1990-05-15", "--from", "1990-05-14", "--days", "5",
              "--cycles", "all"],
             {"/charts/0/days/2/cycles/physical": None, "/charts/1/days/2/days_lived": 1}),
            ("eight", [*eight, "--from", "2000-01-01", "--days", "35"], {"/charts/7/person/name": "P7"}),
        ])

    def test_the_ends_of_the_calendar(self):
        self.check([
            ("from its first day", ["A", "1701-01-01", "--from", "1701-01-01", "--days", "10"],
             {"/days/0/days_lived": 0}),
            ("a birth on its last day seen from its first",
             ["A", "4000-12-31", "--from", "1701-01-01", "--days", "3"],
             {"/days/0/days_lived": -840057}),
            ("up to its last day", ["A", "1701-01-01", "--from", "4000-12-01", "--to", "4000-12-31",
                                    "--cycles", "all"],
             {"/to": "4000-12-31", "/days/30/days_lived": 840057}),
        ])

    def test_the_last_day_a_chart_reaches(self):
        # 32,767 days from the calendar's last day; its two ends are held
        # against the schema, the days between are those of any chart.
        document = run_trvl(["chart", "A", "1701-01-01", "--from", "4000-12-31", "--days", "32767",
                             "--cycles", "all", "-f", "json"])
        self.assertEqual(len(document["days"]), 32767)
        document["days"] = document["days"][:3] + document["days"][-60:]
        self.assertIsNone(self.first_error(validator("chart"), document))
        self.assertEqual(document["to"], "4090-09-16")
        self.assertEqual(document["days"][-1]["days_lived"], 872823)


class ForecastDocuments(Documents):
    command = "forecast"

    def test_forecasts(self):
        born = ["A", "1943-03-09", "--date"]
        self.check([
            ("the worked example", [*born, "1972-07-11"],
             {"/code": "LLL", "/cycles/physical/position": 46}),
            ("the birthdate", [*born, "1943-03-09"], {"/code": "CCC"}),
            ("a triple high", [*born, "1974-07-23"], {"/code": "THJ"}),
            ("a triple low", [*born, "1947-10-08"], {"/code": "TLJ"}),
            ("before the birthdate", [*born, "1943-03-08"], {"/code": None, "/paragraphs": []}),
            ("the calendar's last day", ["A", "1701-01-01", "--date", "4000-12-31"], {}),
            ("its first, before a birth on its last",
             ["A", "4000-12-31", "--date", "1701-01-01"], {"/code": None}),
        ])


class CompatDocuments(Documents):
    command = "compat"

    def test_one_day(self):
        self.check([
            ("a day", ["Ann Lee", "1970-01-01", "Bob Day", "1968-07-04", "--date", "1995-06-11"], {}),
            ("the same birthdate", ["A", "1970-01-01", "B", "1970-01-01", "--date", "1995-06-11"],
             {"/overall": 100}),
            ("before a birthdate", ["A", "1970-01-01", "B", "1996-01-01", "--date", "1995-06-11"],
             {"/overall": None, "/physical": None}),
            ("the ends of the calendar",
             ["A", "1701-01-01", "B", "4000-12-31", "--date", "4000-12-31"], {}),
        ])

    def test_over_a_span(self):
        self.check([
            ("a month", ["Ann Lee", "1970-01-01", "Bob Day", "1968-07-04", "--date", "1995-06-01",
                         "--days", "30"],
             {"/to": "1995-06-30", "/days/29/date": "1995-06-30"}),
            ("across a birthdate", ["A", "1970-01-01", "B", "1995-06-12", "--date", "1995-06-01",
                                    "--to", "1995-06-20"],
             {"/days/10/overall": None, "/days/11/overall": 74}),
            ("the same birthdate", ["A", "1970-01-01", "B", "1970-01-01", "--days", "40"],
             {"/days/39/overall": 100}),
            ("to the calendar's last day",
             ["A", "1701-01-01", "B", "4000-12-01", "--date", "4000-12-01", "--to", "4000-12-31"],
             {}),
        ])


class NextDocuments(Documents):
    command = "next"

    def test_each_question(self):
        # Born a week into the span: its first days answer nothing.
        person = ["Ann", "1990-05-17", "--from", "1990-05-10"]
        self.check([
            ("critical", [*person, "--count", "3"],
             {"/days/0/date": "1990-05-17", "/days/0/critical": ["E*", "P+", "I+"]}),
            ("high", [*person, "high", "--count", "5"], {"/question": "high"}),
            ("low", [*person, "low", "--count", "5"], {"/question": "low"}),
            ("best", [*person, "best", "--count", "4", "--within", "60"], {"/count": 4}),
            ("worst", [*person, "worst", "--within", "60"], {"/to": "1990-07-08"}),
            ("no day answers", [*person, "high", "--within", "3"], {"/days": []}),
        ])

    def test_the_ends_of_the_calendar(self):
        self.check([
            ("from its first day", ["A", "1701-01-01", "--from", "1701-01-01"],
             {"/days/0/days_lived": 0}),
            ("a year past its last day", ["A", "1701-01-01", "best", "--from", "4000-12-31"],
             {"/to": "4001-12-31"}),
            ("the longest span", ["A", "1701-01-01", "worst", "--from", "4000-12-31",
                                  "--within", "32767", "--count", "2"],
             {"/to": "4090-09-16"}),
        ])


class NamesDocuments(Documents):
    command = "names"

    def test_no_names(self):
        self.check([("no NAMES.DAT", [], {"/names": []})])
        self.check([("blank entries", [], {"/names": []})], names=names_record("", "") * 34)

    def test_every_entry(self):
        names = [("Ann Lee", "07041776"), ("", "01011970"), ("Bad Date", "02301970"),
                 ("A name of 23 characters", "12314000"), ("Ren\u00e9 \u00c5s", "01011701")]
        records = b"".join(names_record(*names[n % len(names)]) for n in range(34))
        self.check([("34 entries", [],
                     {"/names/33/entry": 34, "/names/1/name": "", "/names/2/birthdate": None,
                      "/names/4/name": "Ren\u00e9 \u00c5s"})],
                   names=records)


class BrokenDocuments(unittest.TestCase):
    # Each fixture, its command and the place where it breaks the schema.
    CASES = [
        ("chart-position-beyond-its-cycle.json", "chart", "/days/0/cycles/physical/position"),
        ("chart-critical-day-not-critical.json", "chart", "/days/0/cycles/physical/phase"),
        ("chart-rising-to-a-valley.json", "chart", "/days/0/cycles/emotional/next_turn/kind"),
        ("chart-day-no-calendar-has.json", "chart", "/days/0/date"),
        ("chart-cycle-before-the-birthdate.json", "chart", "/days/0/cycles/physical"),
        ("chart-cycle-without-its-position.json", "chart", "/days/0/cycles/physical/position"),
        ("forecast-without-its-code.json", "forecast", ""),
        ("forecast-secondary-cycle.json", "forecast", "/cycles"),
        ("compat-percentage-beyond-its-range.json", "compat", "/emotional"),
        ("compat-figures-half-null.json", "compat", "/physical"),
        ("compat-span-day-without-its-date.json", "compat", "/days/1"),
        ("next-question-not-asked.json", "next", "/question"),
        ("next-high-day-below-the-median.json", "next", "/days/0/cycles/intellectual/percent"),
        ("next-day-before-the-birthdate.json", "next", "/days/0/days_lived"),
        ("names-bare-list.json", "names", ""),
        ("names-entry-beyond-the-file.json", "names", "/names/0/entry"),
    ]

    def test_each_is_refused_where_it_breaks(self):
        for fixture, command, place in self.CASES:
            with self.subTest(fixture):
                errors = list(validator(command).iter_errors(json.loads((BROKEN / fixture).read_text())))
                self.assertTrue(errors, "accepted")
                self.assertIn(place, error_places(errors))

    def test_every_fixture_is_a_case(self):
        self.assertEqual(sorted(p.name for p in BROKEN.glob("*.json")),
                         sorted(fixture for fixture, _, _ in self.CASES))

    def test_the_schemas_are_schemas(self):
        for uri, document in schema_files().items():
            with self.subTest(uri.rsplit("/", 1)[-1]):
                jsonschema.Draft202012Validator.check_schema(document)


if __name__ == "__main__":
    unittest.main()
