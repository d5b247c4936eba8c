"""Drawing code for the card sheets made by tools/make_cards.py."""
