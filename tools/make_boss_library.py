#!/usr/bin/env python3
"""Writes content/hd/levels/lib_bosses.xml: the boss templates of tools/boss_templates/*.xml
and the pieces the bosses' levels share, copied from the shipped libraries (the egg, its
bone, the bullets, the summoned enemies, the ground, the walls and the level exit), so that a
boss level needs this one library file."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
levels = root / "content/hd/levels"
parts = root / "tools/boss_templates"


def element(text, tag, name):
    """The element <tag Name="name" ...>...</tag> of a library, with its indentation."""
    m = re.search(r'(\t*)<%s Name="%s"[\s\S]*?</%s>\n' % (tag, name, tag), text)
    if not m:
        sys.exit("missing %s %s" % (tag, name))
    return m.group(0)


def renamed(block, new):
    return re.sub(r'Name="[^"]+"', 'Name="%s"' % new, block, count=1)


enemies = (levels / "lib_enemies.xml").read_text()
traps = (levels / "lib_traps.xml").read_text()

out = [(parts / "head.xml").read_text()]
out += [(parts / f).read_text() for f in sorted(p.name for p in parts.glob("boss_*.xml"))]
out.append((parts / "thrown.xml").read_text())
out.append("\t\t<!-- ===== What the bosses summon (line types 7, 9 and 17) ===== -->\n")
out.append(renamed(element(enemies, "Walker", "enemy_walker"), "skelet"))
out.append(renamed(element(enemies, "Golem", "enemy_golem"), "golem"))
out.append(renamed(element(enemies, "Spider", "enemy_spider"), "spider"))
out.append("\t\t<!-- ===== Bullets (line type 10 hurts the skull, 19 hurts enemies and bosses) ===== -->\n")
out.append(element(enemies, "Fireball", "bullet_fireball"))
out.append(renamed(element(enemies, "Fireball", "bullet_fireball"), "bullet_fireball_eagle"))
out.append(element(enemies, "Rocket", "bullet_rocket"))
# A bone that reaches a boss that cannot be hurt fizzles with the shots' failing sound.
out.append(element(enemies, "Bone", "bullet_bone").replace(
    '<S Name="p" Lib="enemy_pick"/>', '<S Name="p" Lib="enemy_pick"/><S Name="f" Lib="enemy_fail"/>'))
out.append(element(enemies, "BonusBone", "bonus_bone"))
out.append(element(enemies, "BoneFly", "bullet_bone_fly"))
out.append("\t\t<!-- ===== The egg ===== -->\n")
out.append(element(enemies, "Player", "player"))
out.append(element(enemies, "Fly", "pl_fly"))
out.append(element(enemies, "Ghost", "pl_gh"))
out.append("\t\t<!-- ===== Arena pieces ===== -->\n")
out.append(element(enemies, "Ground", "ground"))
out.append(element(enemies, "Platform", "platform"))
out.append(element(enemies, "Wall", "wall"))
out.append(element(traps, "Exit", "trap_exit"))
out.append("\t</Lib>\n</Board>\n")
(levels / "lib_bosses.xml").write_text("".join(out))
