/*
 * Makes the falling-gem records: create hands its arguments to createAutoreleased, and init stores
 * them as given, a null sprite included, and always succeeds.
 */
#include "Gem.h"

Gem* Gem::create(int type, engine::Sprite* sprite, float yPos, float ySpeed, int xPos) {
    return engine::createAutoreleased<Gem>(type, sprite, yPos, ySpeed, xPos);
}

bool Gem::init(int gemType, engine::Sprite* gemSprite, float gemYPos, float gemYSpeed,
               int gemXPos) {
    type = gemType;
    sprite = gemSprite;
    yPos = gemYPos;
    ySpeed = gemYSpeed;
    xPos = gemXPos;
    return true;
}
