#!/usr/bin/env python3
"""Remakes all of the sample book's pictures and sounds, then checks them.

    python3 book/tools/make_assets.py [--preview DIR]

Runs make_pictures.py (with --preview DIR, PNG copies of the pictures go there too),
make_sounds.py and check_assets.py; exits with 1 if the check fails. The output is the same
on every run, so remaking changes no file unless a drawing or a sound was changed.
"""
import sys

sys.dont_write_bytecode = True  # keep book/ free of caches: CMake rebuilds on any file in it

import check_assets  # noqa: E402
import make_pictures  # noqa: E402
import make_sounds  # noqa: E402


def main(args):
    make_pictures.main(args[:2] if args[:1] == ['--preview'] else [])
    make_sounds.main([])
    return check_assets.main()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
