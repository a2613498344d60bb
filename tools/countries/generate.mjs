#!/usr/bin/env node
// Writes src/region/CountryTableData.cpp, the game's built-in country table.
//
// Codes, names and continents come from table.mjs (the game's own list). Positions and language
// tags come from the world-countries dataset, except for the rows fixed below, whose values the
// game relies on exactly. Run `node generate.mjs --check` to verify the checked-in file is current.

import { readFileSync, writeFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import countries from "world-countries";
import { iso6393To1 } from "iso-639-3/iso6393-to-1.js";
import { continents } from "./table.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const outPath = resolve(here, "../../src/region/CountryTableData.cpp");
const datasetVersion = JSON.parse(
    readFileSync(resolve(here, "node_modules/world-countries/package.json"), "utf8")).version;

const ROW_COUNT = 251;
const UNKNOWN_CODE = "XX";

// Rows whose every value is fixed; these win over the dataset.
const fixedRows = {
    AD: { lng: 1.6, lat: 42.5, languages: ["ca"] },
    AE: { lng: 54, lat: 24, languages: ["ar-AE", "fa", "en", "hi", "ur"] },
    AQ: { lng: 0, lat: -90, languages: [""] },
    AX: { lng: 0, lat: 0, languages: ["sv-AX"] },
    BV: { lng: 3.4, lat: -54.4333, languages: [""] },
    GB: { lng: -2, lat: 54, languages: ["en-GB", "cy-GB", "gd"] },
    IL: { lng: 34.75, lat: 31.5, languages: ["he", "ar-IL", "en-IL", ""] },
    IN: {
        lng: 77, lat: 20,
        languages: ["en-IN", "hi", "bn", "te", "mr", "ta", "ur", "gu", "kn", "ml", "or", "pa", "as",
            "bh", "sat", "ks", "ne", "sd", "kok", "doi", "mni", "sit", "sa", "fr", "lus", "inc"],
    },
    RU: {
        lng: 100, lat: 60,
        languages: ["ru", "tt", "xal", "cau", "ady", "kv", "ce", "tyv", "cv", "udm", "tut", "mns",
            "bua", "myv", "mdf", "chm", "ba", "inh", "tut", "kbd", "krc", "ava", "sah", "nog"],
    },
    TR: { lng: 35, lat: 39, languages: ["tr-TR", "ku", "diq", "az", "av"] },
    US: { lng: -97, lat: 38, languages: ["en-US", "es-US", "haw", "fr"] },
    XK: { lng: 0, lat: 0, languages: ["sq", "sr"] },
    ZW: { lng: 30, lat: -20, languages: ["en-ZW", "sn", "nr", "nd"] },
    XX: { lng: 0, lat: 0, languages: ["en"] },
};

// Rows the game places at 0, 0 whatever the dataset says.
const zeroPositionRows = new Set(["AX", "BQ", "CW", "XK", "XX"]);

// Uninhabited territories carry one empty language text.
const noLanguageRows = new Set(["AQ", "BV", "HM"]);

// Codes the dataset no longer has (the Netherlands Antilles were dissolved in 2010).
const missingFromDataset = {
    AN: { lng: -68.75, lat: 12.25, languages: ["nl-AN", "en", "es"] },
};

// Index each fixed row must land on; a change to table.mjs that moves one is a mistake.
const expectedIndex = {
    AD: 0, AE: 1, AQ: 9, AX: 15, BV: 33, GB: 76, IL: 102, IN: 104, RU: 190, TR: 224, US: 232,
    XK: 244, ZW: 249, XX: 250,
};

const expectedContinentCounts = {
    "Africa": 58, "Antarctica": 5, "Asia": 52, "Europe": 53, "North America": 41, "Oceania": 27,
    "South America": 14, "Unknown": 1,
};

function fail(message) {
    console.error(`generate.mjs: ${message}`);
    process.exit(1);
}

// Four decimals is plenty for a map marker and keeps the table readable.
function round4(value) {
    return Math.round(value * 1e4) / 1e4;
}

// Dataset languages are ISO 639-3 keys; prefer the two-letter ISO 639-1 form. The first (main)
// language is tagged with the row's own code, the way locale tags are usually written.
function datasetLanguages(code, entry) {
    const tags = [];
    for (const key of Object.keys(entry.languages ?? {})) {
        const tag = iso6393To1[key] ?? key;
        if (!/^[a-z]{2,3}$/.test(tag))
            fail(`unexpected language code "${key}" in ${code}`);
        if (!tags.includes(tag))
            tags.push(tag);
    }
    if (tags.length > 0)
        tags[0] = `${tags[0]}-${code}`;
    return tags;
}

function buildRows() {
    const byCode = new Map(countries.map((entry) => [entry.cca2, entry]));
    const rows = [];
    for (const [continent, entries] of Object.entries(continents)) {
        if (entries.length !== expectedContinentCounts[continent])
            fail(`${continent} has ${entries.length} rows`);
        for (const [code, name] of entries) {
            let values = fixedRows[code] ?? missingFromDataset[code];
            if (!values) {
                const entry = byCode.get(code);
                if (!entry)
                    fail(`${code} is not in the dataset and has no fallback`);
                const [lat, lng] = entry.latlng;
                values = { lng: round4(lng), lat: round4(lat), languages: datasetLanguages(code, entry) };
            }
            values = { ...values };
            if (zeroPositionRows.has(code)) {
                values.lng = 0;
                values.lat = 0;
            }
            if (noLanguageRows.has(code))
                values.languages = [""];
            if (values.languages.length === 0)
                fail(`${code} has no language`);
            rows.push({ code, name, continent, ...values });
        }
    }

    // Plain character order, with the unknown row last although it would sort between XK and YE.
    rows.sort((a, b) => {
        if ((a.code === UNKNOWN_CODE) !== (b.code === UNKNOWN_CODE))
            return a.code === UNKNOWN_CODE ? 1 : -1;
        return a.code < b.code ? -1 : a.code > b.code ? 1 : 0;
    });

    if (rows.length !== ROW_COUNT)
        fail(`${rows.length} rows instead of ${ROW_COUNT}`);
    for (let i = 1; i < ROW_COUNT - 1; ++i) {
        if (!(rows[i - 1].code < rows[i].code))
            fail(`rows ${rows[i - 1].code} and ${rows[i].code} are out of order or repeated`);
    }
    for (const [code, index] of Object.entries(expectedIndex)) {
        if (rows[index].code !== code)
            fail(`${code} landed on ${rows.findIndex((row) => row.code === code)}, not ${index}`);
    }
    return rows;
}

function floatLiteral(value) {
    let text = String(value);
    if (!/[.e]/.test(text))
        text += ".0";
    return `${text}f`;
}

// JSON string syntax is valid C++ for these texts: plain ASCII and UTF-8 letters, no escapes.
function stringLiteral(text) {
    const literal = JSON.stringify(text);
    if (/\\/.test(literal))
        fail(`text needs escaping: ${literal}`);
    return literal;
}

function render(rows) {
    const lines = [];
    lines.push(`// Generated by tools/countries/generate.mjs from world-countries ${datasetVersion} (ODbL 1.0);`);
    lines.push("// do not edit by hand, change the generator and rerun it (see tools/countries/README.md).");
    lines.push("");
    lines.push('#include "region/CountryTableData.h"');
    lines.push("");
    lines.push("namespace wb::country_table {");
    lines.push("");
    lines.push("namespace {");
    lines.push("// clang-format off");
    for (const row of rows)
        lines.push(`constexpr const char* kLanguages${row.code}[] = {${row.languages.map(stringLiteral).join(", ")}};`);
    lines.push("// clang-format on");
    lines.push("} // namespace");
    lines.push("");
    lines.push("// clang-format off");
    lines.push(`constinit const std::array<CountryRow, ${ROW_COUNT}> kRows = {{`);
    for (const row of rows) {
        const fields = [
            stringLiteral(row.code), stringLiteral(row.name), stringLiteral(row.continent),
            floatLiteral(row.lng), floatLiteral(row.lat), `kLanguages${row.code}`,
        ];
        lines.push(`    {${fields.join(", ")}},`);
    }
    lines.push("}};");
    lines.push("// clang-format on");
    lines.push("");
    lines.push("} // namespace wb::country_table");
    return lines.join("\n") + "\n";
}

const text = render(buildRows());
if (process.argv.includes("--check")) {
    let current = "";
    try {
        current = readFileSync(outPath, "utf8");
    } catch {
        // A missing file is simply out of date.
    }
    if (current !== text)
        fail(`${outPath} is out of date; run node generate.mjs`);
    console.log("CountryTableData.cpp is up to date");
} else {
    writeFileSync(outPath, text);
    console.log(`wrote ${outPath}`);
}
