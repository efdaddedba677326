#!/usr/bin/env python3
"""Writes the game's short placeholder sounds and music loops as WAV files (16-bit mono,
11025 Hz) and the sound and music tables that point at them. The output is committed; the
build does not run this. Deterministic: the same files every run."""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 11025
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources")

SFX = ("btnClick SFX_AttackBlackhole SFX_AttackBlackhole_Ex SFX_AttackBugMuzzle SFX_AttackBugMuzzle2 "
       "SFX_AttackFire SFX_AttackFireMuzzle SFX_AttackGrenade SFX_AttackLaze SFX_AttackLazeMuzzle "
       "SFX_AttackNormal1 SFX_AttackNormal2 SFX_AttackNormal3 SFX_AttackTornado SFX_AttackTornado_Ex "
       "SFX_BugAttack1 SFX_Button SFX_CatCollecItem SFX_CatCry SFX_CatCry2 SFX_CatDig SFX_CatJump "
       "SFX_Catjump_Fall SFX_CatMew1 SFX_CatMew2 SFX_CatMew3 SFX_CatMew4 SFX_CatMewAttack1 "
       "SFX_CatMewAttack2 SFX_CatMewAttack3 SFX_CatMewAttack4 SFX_CatScale SFX_CatScare SFX_CatScare2 "
       "SFX_CatScare3 SFX_ConcreteBreak1 SFX_ConcreteBreak2 SFX_ConcreteBreak3 SFX_Cow1 SFX_Cow2 SFX_Cow3 "
       "SFX_Dead SFX_DogAttack1 SFX_DogAttack2 SFX_DogAttack3 SFX_DogAttack4 SFX_DogAttack5 SFX_DogGrowl "
       "SFX_DoveFly SFX_GlassBreak1 SFX_GlassBreak2 SFX_GlassBreak3 SFX_LevelUp SFX_MetalBreak1 "
       "SFX_ObjectsBreak1 SFX_ObjectsBreak2 SFX_ObjectsBreak3 SFX_Popup SFX_Progress SFX_Punch1 SFX_Punch2 "
       "SFX_Punch3 SFX_SwitchSkin SFX_TreasureFall SFX_WoodBreak1 SFX_WoodBreak2 SFX_GrenadeThrow "
       "SFX_Witch2").split()

# Long skill sounds go to the second effect source so they do not cut the short ones.
SECOND_SOURCE = {"SFX_AttackBlackhole", "SFX_AttackBlackhole_Ex", "SFX_AttackFire", "SFX_AttackLaze",
                 "SFX_AttackTornado", "SFX_AttackTornado_Ex"}


def envelope(i, n, attack=0.01):
    a = max(1, int(attack * RATE))
    return min(1.0, i / a) * (1.0 - i / n) ** 2


def tone(seconds, f0, f1=None, shape="sine", noise=0.0, rnd=None):
    n = int(seconds * RATE)
    f1 = f0 if f1 is None else f1
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        s = math.sin(phase) if shape == "sine" else (1.0 if math.sin(phase) >= 0 else -1.0) * 0.5
        if noise:
            s = s * (1 - noise) + (rnd.random() * 2 - 1) * noise
        out.append(s * envelope(i, n))
    return out


def voice_for(name, rnd):
    n = name.lower()
    if "break" in n:
        return tone(0.25, 300, 80, noise=0.8, rnd=rnd)
    if "mew" in n or "cry" in n:
        return tone(0.3, 700 + rnd.randint(0, 200), 450, rnd=rnd)
    if "punch" in n or "attacknormal" in n:
        return tone(0.12, 160, 60, noise=0.3, rnd=rnd)
    if "dog" in n or "cow" in n:
        return tone(0.3, 220, 140, shape="square", noise=0.2, rnd=rnd)
    if "attack" in n or "grenade" in n or "witch" in n:
        return tone(0.35, 500, 120, noise=0.5, rnd=rnd)
    if "levelup" in n or "progress" in n or "switchskin" in n or "collec" in n:
        return tone(0.3, 500, 1000, rnd=rnd)
    return tone(0.08, 900, 700, rnd=rnd)  # clicks, popups and the rest


def music(notes, beat, rnd):
    out = []
    for f in notes:
        out += [0.6 * s for s in tone(beat, f, rnd=rnd)]
    return out


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767 * 0.8)) for s in samples))


def main():
    rnd = random.Random(6)
    rows = []
    for name in SFX:
        write(os.path.join(ROOT, "Sounds", name + ".wav"), voice_for(name, rnd))
        rows.append({"description": name, "type": name, "clip": "@Sounds/" + name, "volume": 1.0,
                     "preferedAudioSource": 2 if name in SECOND_SOURCE else 1})
    write(os.path.join(ROOT, "Sounds", "Alarm.wav"), tone(0.6, 880, 440, shape="square", rnd=rnd))
    write(os.path.join(ROOT, "Music", "BG.wav"), music([262, 330, 392, 330, 294, 349, 440, 349], 0.25, rnd))
    write(os.path.join(ROOT, "Music", "Halloween.wav"), music([220, 262, 311, 262, 208, 247, 294, 247], 0.3, rnd))
    with open(os.path.join(ROOT, "SoundConfig.json"), "w") as f:
        json.dump({"type": "SoundConfig", "soundDirectory": "Sounds", "sounds": rows}, f, indent=2)
        f.write("\n")
    with open(os.path.join(ROOT, "MusicConfig.json"), "w") as f:
        json.dump({"type": "MusicConfig", "sounds": [
            {"description": "the town", "type": "BG", "clip": "@Music/BG", "volume": 0.6},
            {"description": "the Halloween world", "type": "Halloween", "clip": "@Music/Halloween", "volume": 0.6},
        ]}, f, indent=2)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
