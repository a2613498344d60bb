#!/usr/bin/env python3
"""check_layering.py on a copy of the tree: clean as it is, and failing on each kind of fault
planted into it (a wrong-way include, a third-party header in a game folder, a folder cycle, a
folder the layer table does not know, an include of no file)."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))


class PlantedFaults(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="layering-")
        for part in ("src", "app"):
            shutil.copytree(os.path.join(ROOT, part), os.path.join(self.tree, part))
        os.makedirs(os.path.join(self.tree, "docs"))
        shutil.copy(os.path.join(ROOT, "docs", "ARCHITECTURE.md"), os.path.join(self.tree, "docs"))

    def tearDown(self):
        shutil.rmtree(self.tree)

    def plant(self, path, text):
        path = os.path.join(self.tree, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as f:
            f.write(text)

    def faults(self):
        return check_layering.check(self.tree)

    def test_the_tree_as_it_is_keeps_to_the_layers(self):
        self.assertEqual(self.faults(), [])

    def test_each_planted_fault_fails_with_its_place_named(self):
        cases = [
            # A game folder reaching into the engine.
            ("src/creature/Planted.h", '#include "engine/World.h"\n',
             "src/creature/Planted.h:1: #include \"engine/World.h\": src/creature/ may include only"),
            # The platform reaching into a game folder.
            ("src/platform/core/Planted.cpp", '#include "menu/MenuComponents.h"\n',
             "src/platform/ may include only itself"),
            # A round reaching past the one hunt header it may see.
            ("src/round/Planted.cpp", '#include "hunt/HuntTarget.h"\n#include "engine/World.h"\n',
             "src/round/Planted.cpp:2:"),
            ("src/menu/Planted.cpp", "#include <SDL2/SDL.h>\n",
             "a third-party header outside engine/ and app/"),
            ("src/menu/Planted.cpp", '#include "menu/NoSuchHeader.h"\n', "names no file of the tree"),
            ("src/newgame/Planted.h", "#pragma once\n", "in no row of docs/ARCHITECTURE.md"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                self.setUp()
                self.plant(path, text)
                found = self.faults()
                self.assertTrue(any(expected in f for f in found), found)
                self.tearDown()
        self.setUp()  # for tearDown

    def test_a_planted_folder_cycle_fails(self):
        # platform/core already includes platform/math; a math header including core closes it.
        self.plant("src/platform/math/Planted.h", '#include "platform/core/Transform.h"\n')
        found = self.faults()
        self.assertTrue(any(f.startswith("folder cycle between src/platform/core, "
                                         "src/platform/math") for f in found), found)

    def test_the_round_may_see_what_it_counts(self):
        self.plant("src/round/Planted.h", '#pragma once\n#include "hunt/HuntTarget.h"\n')
        self.assertEqual(self.faults(), [])


if __name__ == "__main__":
    unittest.main()
